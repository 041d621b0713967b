#!/usr/bin/env bash
# The page's benchmark in headless Chromium: its weight, the time to the
# board's first frame (cold and warm) and from a press to the next frame,
# each beside a floor (bench/web/bench.py says which), and its memory after
# a whole game. Builds the page first (scripts/build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${TOVRANDEL_WEB_BUILD:-$PWD/build-web}
TOVRANDEL_WEB_BUILD=$build TOVRANDEL_WEB_TARGETS="tovrandel_page ready_floor" \
  scripts/build-web.sh "$build/site" >/dev/null
exec /usr/bin/python3 bench/web/bench.py "$build/site" "$build/bench/web/ready_floor.js" "$@"
