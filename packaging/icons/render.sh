#!/usr/bin/env bash
# Renders the committed PNG icons from their SVG sources. Run it after editing
# an SVG; the packaging tests fail while a PNG is out of date.
#   render.sh [OUTPUT_DIR]   (default: png/ beside this script)
#   16 and 48 have sources drawn on their own pixel grid, the rest come from
#   tovrandel.svg, whose edges fall on whole pixels at 32, 64, 128 and 256.
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/png}")
cd "$(dirname "$0")"

# The SVG that draws the icon at the given size.
source_for() {
  case "$1" in
    16 | 48) echo "tovrandel-$1.svg" ;;
    *) echo tovrandel.svg ;;
  esac
}

mkdir -p "$out"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/tovrandel-$size.png" "$(source_for "$size")"
done
