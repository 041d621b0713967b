#!/usr/bin/env bash
# The committed PNG icons are up to date with their SVG sources, have the size
# their hicolor folder claims, and are sharp: across a whole row of board cells
# every pixel is exactly the sea or the line colour, with no blended pixels
# from an edge that fell between two pixels.
#   icons.sh PACKAGING_ICONS_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need rsvg-convert librsvg2-bin
need convert imagemagick
need compare imagemagick

icons=$1
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$icons/render.sh" "$fresh"

sea='#2B7FD4FF'
line='#0D2B52FF'

# size: a strip of one row of cells and the line under it (WxH+X+Y). 16 and 48
# are drawn on their own grids; the others scale the 32-unit design grid.
declare -A strip=([16]=14x3+1+4 [48]=44x5+2+2)
for size in 32 64 128 256; do
  u=$((size / 32))
  strip[$size]=$((26 * u))x$((3 * u))+$((3 * u))+$((3 * u))
done

failures=0
for size in 16 32 48 64 128 256; do
  png=$icons/png/tovrandel-$size.png
  [ -f "$png" ] || fail "$png is missing"

  dims=$(convert "$png" -format '%wx%h' info:)
  if [ "$dims" != "${size}x${size}" ]; then
    echo "$png is $dims, not ${size}x${size}" >&2
    failures=$((failures + 1))
  fi

  # Exit status 1 means the pictures differ, 2 that compare failed.
  status=0
  differing=$(compare -metric AE -fuzz 1% "$png" "$fresh/tovrandel-$size.png" null: 2>&1) || status=$?
  [ "$status" -le 1 ] || fail "compare failed on $png: $differing"
  if [ "$status" -ne 0 ]; then
    echo "$png differs from its SVG in $differing pixels: run packaging/icons/render.sh" >&2
    failures=$((failures + 1))
  fi

  colours=$(convert "$png" -crop "${strip[$size]}" +repage -format %c histogram:info:- |
    grep -o '#[0-9A-F]\{8\}' | sort -u | tr '\n' ' ')
  if [ "$colours" != "$line $sea " ]; then
    echo "$png is not sharp: the cell row ${strip[$size]} holds $colours(want $line $sea)" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || fail "$failures icon problems"
echo "ok: icons at 16 32 48 64 128 256 are current and sharp"
