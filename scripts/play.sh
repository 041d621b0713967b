#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. The build has a
# folder of its own, so that switching to scripts/test.sh or to a package
# build rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-play --target tovrandel
exec build-play/app/tovrandel
