#!/usr/bin/env bash
# Fuzzes the saved-game loader and reader with libFuzzer for SECONDS
# (default 60), starting from the real saved games in tests/fuzz/corpus.
# New inputs go to build-fuzz/corpus; a crash leaves its input in
# build-fuzz/ as crash-*.
#
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh --dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRANDEL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target savegame_fuzz
mkdir -p build-fuzz/corpus
cd build-fuzz
# -rss_limit_mb guards against unbounded memory; -timeout against hangs.
./tests/fuzz/savegame_fuzz -max_total_time="$seconds" -max_len=300000 -rss_limit_mb=1024 \
  -timeout=10 -print_final_stats=1 corpus ../tests/fuzz/corpus
