#!/usr/bin/env bash
# The page's benchmark in headless Chromium: its weight, the time to the
# board's first frame (cold and warm) and from a press to the next frame,
# each beside a floor page with a plain canvas board, and its memory after a
# whole game. Builds the page first (scripts/build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${TOVRANDEL_WEB_BUILD:-$PWD/build-web}/site
scripts/build-web.sh "$site" >/dev/null
exec /usr/bin/python3 bench/web/bench.py "$site" "$@"
