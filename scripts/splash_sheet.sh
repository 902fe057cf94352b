#!/usr/bin/env bash
# Pictures of the splash for judging its looks: on four screens, in English,
# Simplified Chinese and Russian (stored as the language screen stores its
# choice, so the game opens in it), the logo fading in, held, fading out and
# the cover fading over the main menu. Writes OUT/SCREEN_LANGUAGE_M.png
# (M = a b c d).
#
#   bash scripts/splash_sheet.sh [OUT]     (default: build/splash-sheet)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/splash-sheet}"
mkdir -p "$out"
plimo=./build/app/plimo
[ -x "$plimo" ] || { echo "build the game first: bash scripts/build.sh" >&2; exit 1; }
# The language numbers of the language list: 0 ENGLISH, 3 S_CHINESE, 10 RUSSIAN.
for screen in 720x1280 1080x1920 1080x2340 1536x2048; do
  for lang in 0 3 10; do
    data="$(mktemp -d)"
    python3 - "$data/prefs.sqlite" "$lang" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")
db.execute("INSERT OR REPLACE INTO prefs VALUES ('UserLanguage', 0, ?)", (int(sys.argv[2]),))
db.commit()
PY
    script="$data/splash.plimo"
    {
      echo "splash on"
      echo "screen $screen"
      echo "frames 12";  echo "screenshot $out/${screen}_${lang}_a.png"
      echo "frames 80";  echo "screenshot $out/${screen}_${lang}_b.png"
      echo "frames 64";  echo "screenshot $out/${screen}_${lang}_c.png"
      echo "frames 22";  echo "screenshot $out/${screen}_${lang}_d.png"
    } > "$script"
    "$plimo" --headless --script "$script" --data-dir "$data" > /dev/null
    rm -rf "$data"
  done
done
echo "splash pictures in $out"
