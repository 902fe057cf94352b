#!/usr/bin/env bash
# Pictures of the twelve colour themes in the game, for judging the looks:
# the first stage of each theme (1, 6, 11 ... 56) waiting for its launch, and
# the same stage a moment into the climb, on the screen given. Writes
# OUT/theme_TT_ready.png and OUT/theme_TT_climb.png (TT = 00 to 11), and
# OUT/themes.png, the waits over the climbs, when ImageMagick's montage is
# installed.
#
#   bash scripts/theme_sheet.sh [OUT] [WxH]     (default: build/theme-sheet, 1080x1920)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/theme-sheet}"
screen="${2:-1080x1920}"
mkdir -p "$out"
script="$out/themes.plimo"
{
  echo "seed 4"
  echo "screen $screen"
  echo "frames 30"
  for k in $(seq 0 11); do
    t=$(printf "%02d" "$k")
    echo "stage $((5 * k + 1))"
    echo "frames 150"
    echo "expect theme == $k"
    echo "screenshot $out/theme_${t}_ready.png"
    # Launched, then lifted into the climb, where the sky is all there is.
    echo "drag 540 1400 540 1560 0.3"
    echo "frames 30"
    echo "teleport 0 70 0 14"
    echo "frames 50"
    echo "screenshot $out/theme_${t}_climb.png"
  done
} > "$script"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
if ! ./build/app/plimo --headless --script "$script" --data-dir "$data" > /dev/null 2> "$out/plimo.log"; then
  tail -n 5 "$out/plimo.log" >&2
  exit 1
fi
if command -v montage > /dev/null; then
  montage "$out"/theme_*_ready.png "$out"/theme_*_climb.png -tile 12x -geometry 270x+2+2 "$out/themes.png"
  echo "wrote $out/themes.png"
fi
