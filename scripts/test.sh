#!/usr/bin/env bash
# Installs what the game and its tests need, builds everything warning-free
# in build-test/ (a folder of its own, beside scripts/play.sh's) and runs
# every test, for Linux and then for Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRANDEL_WERROR=ON >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
# The Windows program, its installer and its headless tests under Wine.
scripts/test-windows.sh
