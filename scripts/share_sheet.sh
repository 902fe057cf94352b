#!/usr/bin/env bash
# Pictures of the words around the rating and the replay's share, for judging
# them in each language: the endless tip, the rating prompt and its reward
# dialog (against a configuration served on this machine), the share of a
# replay with no upload address (kept in a pictures folder of its own), a
# share whose upload the FTP server refuses (a wrong password) and one to an
# address nothing answers at. On four
# screens in Simplified Chinese, English, German, Japanese and Russian, each
# language stored as the language screen stores it. Writes
# OUT/SCREEN_LANGUAGE_WHAT.png.
#
#   bash scripts/share_sheet.sh [OUT]     (default: build/share-sheet)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mkdir -p "${1:-build/share-sheet}" && cd "${1:-build/share-sheet}" && pwd)"
plimo="$(pwd)/build/app/plimo"
support="$(pwd)/tests/support"
[ -x "$plimo" ] || { echo "build the game first: bash scripts/build.sh" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The configuration service and the FTP server, on free ports, until this script ends.
coproc HTTP { exec python3 "$support/http_server.py"; }
read -r http_port <&"${HTTP[0]}"
mkdir -p "$work/ftp"
coproc FTP { exec /usr/bin/python3 "$support/ftp_server.py" serve "$work/ftp" plimo right-password; }
read -r ftp_port <&"${FTP[0]}"
# A port nothing listens on.
closed_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
doc='{"errno": 100, "info": {"rate_url_taptap": "0", "rate_interval": 2, "rrr": "text:喜欢 Plimo 吗？\\n给我们一个五星好评吧！\nbtn_text:五星好评-下次再说\nreward:50\nsingle_btn:0\n"}}'
body=$(printf '%s' "$doc" | base64 -w0 | tr '+/' '-_' | tr -d '=')
config="http://127.0.0.1:$http_port/body/$body"

# Three deaths on stage 12 reach the game-over screen, its replay panel open.
game_over='replay on
seed 3
frames 3
stage 12
wait 1.3
drag 540 1400 540 1500 0.2
wait 3
wait 2.5
press 540 1000
frames 2
release
wait 7
press 540 1000
frames 2
release
wait 7
click replay
frames 3'

# The language numbers of the language list: 0 ENGLISH, 2 JAPANESE, 3 S_CHINESE, 8 GERMAN, 10 RUSSIAN.
for screen in 720x1280 1080x1920 1080x2340 1536x2048; do
  for lang in 3 0 8 2 10; do
    name="${screen}_${lang}"
    data="$work/$name"
    home="$work/home-$name"
    mkdir -p "$data" "$home/Pictures" "$home/.config"
    echo 'XDG_PICTURES_DIR="$HOME/Pictures"' > "$home/.config/user-dirs.dirs"
    python3 - "$data/prefs.sqlite" "$lang" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")
db.execute("INSERT OR REPLACE INTO prefs VALUES ('UserLanguage', 0, ?)", (int(sys.argv[2]),))
db.commit()
PY
    # The endless tip, the prompt and the reward.
    cat > "$work/rate.plimo" <<EOF
screen $screen
config wait
frames 30
click endless
frames 4
screenshot $out/${name}_endless_tip.png
wait 2
stage 20
frames 2
stage 21
frames 40
screenshot $out/${name}_rate_prompt.png
click rate0
frames 2
native VoskSDK AppraiseCompleteCallback
frames 30
screenshot $out/${name}_rate_reward.png
EOF
    PLIMO_BROWSER=true "$plimo" --headless --script "$work/rate.plimo" --data-dir "$data" --config-url "$config" > /dev/null
    # The share with no upload address: kept in the pictures folder.
    { echo "screen $screen"; echo "$game_over"; echo "click replayShare"; echo "frames 30";
      echo "screenshot $out/${name}_share_saved.png"; } > "$work/saved.plimo"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$plimo" --headless --script "$work/saved.plimo" --data-dir "$data" > /dev/null
    # The upload refused: a wrong password.
    { echo "screen $screen"; echo "$game_over"; echo "click replayShare"; echo "wait 2"; echo "frames 30";
      echo "screenshot $out/${name}_upload_failed.png"; } > "$work/failed.plimo"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" PLIMO_FTP_URL="ftp://127.0.0.1:$ftp_port/" PLIMO_FTP_USER=plimo \
      PLIMO_FTP_PASSWORD=wrong-password PLIMO_IMAGE_URL=https://img.example.com \
      "$plimo" --headless --script "$work/failed.plimo" --data-dir "$data" > /dev/null
    # The upload refused: nothing takes connections at the address.
    sed "s/upload_failed/upload_refused/" "$work/failed.plimo" > "$work/refused.plimo"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" PLIMO_FTP_URL="ftp://127.0.0.1:$closed_port/" PLIMO_FTP_USER=plimo \
      PLIMO_FTP_PASSWORD=wrong-password PLIMO_IMAGE_URL=https://img.example.com \
      "$plimo" --headless --script "$work/refused.plimo" --data-dir "$data" > /dev/null
  done
done
echo "pictures in $out"
