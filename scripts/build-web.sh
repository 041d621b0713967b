#!/usr/bin/env bash
# Builds the game for the browser and puts the page's static files into
# OUTDIR: index.html, the program (.js, .wasm), its script and style, the
# service worker, the manifest, the fonts and the icons. Any static host can
# serve that folder as it is. Emscripten comes from scripts/install-deps.sh
# where it is missing. The build folder (build-web/, or TOVRANDEL_WEB_BUILD)
# is kept, so a second run builds only what changed.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out=$1
cd "$(dirname "$0")/.."
root=$PWD
if ! command -v em++ >/dev/null || ! command -v node >/dev/null; then
  scripts/install-deps.sh
fi
build=${TOVRANDEL_WEB_BUILD:-$root/build-web}
# Debian's em++ finds its node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRANDEL_WERROR=ON \
    >/dev/null
fi
# TOVRANDEL_WEB_TARGETS=all builds the headless tests for node too.
cmake --build "$build" -j "${TOVRANDEL_JOBS:-8}" --target ${TOVRANDEL_WEB_TARGETS:-tovrandel_page}
mkdir -p "$out"
page=$build/app/web/page
# Only the page's files, none left from an older build.
find "$out" -mindepth 1 -delete
cp -R "$page/." "$out/"
echo "The page is in $out"
