#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks that nothing the
game acknowledged was lost. Run by hand, not in CI (it takes a while):

    python3 scripts/kill_harness.py [--runs 1000] [--lanes 4] [--binary build/app/plimo]

Each lane keeps one data folder for all its runs. A run starts the headless
game on it with a driver script that buys coin packs and clears stages, one
action between two `dump`s. A dump settles the disk first (the preference
and save writers have done everything asked of them), so each dump is what
the game acknowledges as kept: the coins of the save on disk, the stages'
stars and ad removal. The run is killed at a random moment; the next run's
first dump is what the disk gave back, and is compared with the last
acknowledgement:

  lost      coins, a stage's stars or ad removal below what was acknowledged
  invented  more coins than the acknowledged ones and the one purchase in flight
  corrupt   a start that found the preference store or the save damaged (a
            save's temporary file cut short by the kill is counted apart:
            the save before it stands, which is what must happen)
  backup    the preference store's backup (prefs.sqlite.bak) checked after
            each kill: it must open and pass SQLite's quick_check
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

PACK = 600  # gold_6


def script(seed, first_stage):
    lines = [f"seed {seed}", "frames 3", "dump", "ads fill off", "tutorial seen", "wait 0.6"]
    lines += ["store next success", "buy ads_6", "wait 0.8", "dump"]
    for k in range(60):
        # Stages 2 to 7 over and over: past them the star box's tutorial
        # would stop the script.
        lines += [f"stage {2 + (first_stage + k) % 6}", "wait 0.7"]
        lines += ["store next success", "buy gold_6", "wait 0.8", "dump"]
        # A clear: aim, launch, put the frog under the goal line, the clear saves.
        lines += ["drag 540 1400 540 1560 0.2", "frames 2", "teleport 0 157.5 0 12", "frames 12", "dump"]
        # The ending, then continue, which sets the next stage up.
        lines += ["wait 5.1", "click continue", "wait 3.1"]
    return "\n".join(lines) + "\n"


def check_backup(path):
    if not os.path.exists(path):
        return None
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        ok = db.execute("PRAGMA quick_check").fetchone()[0] == "ok"
        db.execute("SELECT count(*) FROM prefs").fetchone()
        db.close()
        return ok
    except sqlite3.Error:
        return False


class Lane:
    def __init__(self, binary, root, index, runs, rng):
        self.binary, self.index, self.runs, self.rng = binary, index, runs, rng
        self.data = os.path.join(root, f"lane{index}")
        self.script = os.path.join(root, f"lane{index}.plimo")
        self.stats = dict(runs=0, acks=0, lost=0, invented=0, corrupt=0, backup_ok=0, backup_bad=0,
                          backup_missing=0, in_flight_kept=0, killed_before_ack=0,
                          temporary_cut_short=0)
        self.problems = []
        self.ack = None  # the last acknowledged state
        self.stage = 2

    def acked(self, d):
        return {"coins": d.get("saved", {}).get("coins", 0),
                "stars": d.get("stageStars", []),
                "noAds": d.get("store", {}).get("StoredNoAds", 0)}

    def compare(self, start, run):
        if self.ack is None:
            return
        got = {"coins": start.get("coins", 0), "stars": start.get("stageStars", []),
               "noAds": start.get("store", {}).get("StoredNoAds", 0)}
        a = self.ack
        lost = got["coins"] < a["coins"] or got["noAds"] < a["noAds"]
        for i, s in enumerate(a["stars"]):
            if i >= len(got["stars"]) or got["stars"][i] < s:
                lost = True
        if lost:
            self.stats["lost"] += 1
            self.problems.append(f"lane {self.index} run {run}: acknowledged {a}, the disk gave {got}")
        if got["coins"] > a["coins"] + PACK:
            self.stats["invented"] += 1
            self.problems.append(f"lane {self.index} run {run}: {got['coins']} coins after {a['coins']} acknowledged")
        elif got["coins"] > a["coins"]:
            self.stats["in_flight_kept"] += 1

    def run_once(self, run):
        seed = self.rng.randrange(1, 1 << 30)
        with open(self.script, "w") as f:
            f.write(script(seed, self.stage))
        err_path = self.script + ".err"
        with open(err_path, "wb") as err:
            p = subprocess.Popen([self.binary, "--headless", "--script", self.script, "--data-dir", self.data],
                                 stdout=subprocess.PIPE, stderr=err)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(p.stdout), daemon=True)
        reader.start()
        time.sleep(self.rng.uniform(0.05, 5.5))
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
        p.wait()
        reader.join(5)
        dumps = []
        for raw in lines:
            try:
                dumps.append(json.loads(raw))
            except ValueError:
                pass  # a line cut by the kill
        with open(err_path, errors="replace") as f:
            err = f.read()
        self.stats["runs"] += 1
        for line in err.splitlines():
            # A save's temporary file cut short by the kill is the save not
            # yet made: the one before stands, as it must.
            if "a save was cut short, the one before stands" in line:
                self.stats["temporary_cut_short"] += 1
                continue
            if any(bad in line for bad in ("could not be read", "turned out damaged", "is damaged",
                                           "loaded the backup", "restored from its backup", "does not read")):
                self.stats["corrupt"] += 1
                self.problems.append(f"lane {self.index} run {run}: {line}")
        if dumps:
            self.compare(dumps[0], run)
            if len(dumps) > 1:
                self.ack = self.acked(dumps[-1])
                self.stats["acks"] += len(dumps) - 1
                self.stage = max(2, dumps[-1].get("selectedStage", 2))
            else:
                self.ack = self.acked(dumps[0])
                self.stats["killed_before_ack"] += 1
        else:
            self.stats["killed_before_ack"] += 1
        b = check_backup(os.path.join(self.data, "prefs.sqlite.bak"))
        key = {True: "backup_ok", False: "backup_bad", None: "backup_missing"}[b]
        self.stats[key] += 1
        if b is False:
            self.problems.append(f"lane {self.index} run {run}: prefs.sqlite.bak does not open")

    def go(self):
        for r in range(self.runs):
            self.run_once(r)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--lanes", type=int, default=4)
    ap.add_argument("--binary", default=os.path.join(here, "..", "build", "app", "plimo"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", default=None, help="folder for the lanes' data (default: a temporary one)")
    a = ap.parse_args()
    root = a.work or tempfile.mkdtemp(prefix="plimo-kill-")
    os.makedirs(root, exist_ok=True)
    master = random.Random(a.seed)
    per = [a.runs // a.lanes + (1 if i < a.runs % a.lanes else 0) for i in range(a.lanes)]
    lanes = [Lane(a.binary, root, i, per[i], random.Random(master.random())) for i in range(a.lanes)]
    threads = [threading.Thread(target=l.go) for l in lanes]
    t0 = time.time()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    total = {}
    for l in lanes:
        for k, v in l.stats.items():
            total[k] = total.get(k, 0) + v
    print(json.dumps(total, indent=1))
    print(f"{time.time() - t0:.0f} s, data in {root}")
    for l in lanes:
        for p in l.problems[:20]:
            print(p)
    return 1 if total["lost"] or total["invented"] or total["corrupt"] or total["backup_bad"] else 0


if __name__ == "__main__":
    sys.exit(main())
