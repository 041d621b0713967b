#!/usr/bin/env bash
# Builds the game for the browser (scripts/build-web.sh) and serves it on
# 127.0.0.1; open the address it prints. Ctrl+C stops the server. The port
# is 8080 unless TOVRANDEL_PORT says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${TOVRANDEL_WEB_BUILD:-$PWD/build-web}/site
scripts/build-web.sh "$site"
port=${TOVRANDEL_PORT:-8080}
echo "Tovrandel: http://127.0.0.1:$port/"
# Debian's own Python, which knows the .wasm type.
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
