#!/usr/bin/env bash
# Pictures of every special skin's trail in flight, for judging the looks:
# the classic frog and skins 22 to 27 each launched from the egg, with
# screenshots a moment after the launch, in the climb, after a jump to the
# side and as the trail turns. Writes OUT/trail_SS_M.png (M = a b c d), and
# OUT/trails.png, one row a skin, when ImageMagick's montage is installed.
#
#   bash scripts/trail_sheet.sh [OUT]     (default: build/trail-sheet)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/trail-sheet}"
mkdir -p "$out"
script="$out/trails.plimo"
skins="0 22 23 24 25 26 27"
{
  echo "seed 5"
  echo "frames 10"
  for s in $skins; do
    echo "skin $s"
    echo "stage 2"
    echo "wait 1.4"
    echo "drag 540 1400 560 1560 0.2"
    echo "frames 9";  echo "screenshot $out/trail_${s}_a.png"
    echo "frames 12"; echo "screenshot $out/trail_${s}_b.png"
    echo "drag 540 1400 700 1520 0.15"
    echo "frames 10"; echo "screenshot $out/trail_${s}_c.png"
    echo "frames 20"; echo "screenshot $out/trail_${s}_d.png"
  done
} > "$script"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
if ! ./build/app/plimo --headless --script "$script" --data-dir "$data" > /dev/null 2> "$out/plimo.log"; then
  tail -n 5 "$out/plimo.log" >&2
  exit 1
fi
if command -v montage > /dev/null; then
  files=()
  for s in $skins; do for m in a b c d; do files+=("$out/trail_${s}_${m}.png"); done; done
  montage "${files[@]}" -tile 4x -geometry 270x480+2+2 "$out/trails.png"
  echo "wrote $out/trails.png"
else
  echo "wrote $out/trail_*.png (install imagemagick for a contact sheet)"
fi
