#!/usr/bin/env bash
# Fuzzes the saved-game loader and reader with libFuzzer, starting from the
# real saved games in tests/fuzz/corpus. New inputs go to build-fuzz/corpus;
# a crash leaves its input in build-fuzz/ as crash-*.
#
# usage: scripts/fuzz.sh [SECONDS]              one process (CI: 60 seconds)
#        scripts/fuzz.sh long SECONDS [JOBS]    JOBS processes (default: all
#                                               cores) sharing one corpus, then
#                                               the corpus minimised back into
#                                               tests/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
mode=short
if [ "${1:-}" = long ]; then
  mode=long
  shift
  [ $# -ge 1 ] || { echo "usage: $0 long SECONDS [JOBS]" >&2; exit 2; }
fi
seconds=${1:-60}
jobs=${2:-$(nproc)}
scripts/install-deps.sh --dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRANDEL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target savegame_fuzz
mkdir -p build-fuzz/corpus
cd build-fuzz
# -rss_limit_mb guards against unbounded memory; -timeout against hangs.
options=(-max_len=300000 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
  -dict=../tests/fuzz/savegame.dict)
if [ "$mode" = short ]; then
  ./tests/fuzz/savegame_fuzz -max_total_time="$seconds" "${options[@]}" corpus ../tests/fuzz/corpus
  exit
fi

# Each job writes fuzz-N.log here and picks up what the others found.
rm -f fuzz-*.log
status=0
./tests/fuzz/savegame_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
  "${options[@]}" corpus ../tests/fuzz/corpus || status=$?
grep -h 'DONE\|stat::number_of_executed_units' fuzz-*.log |
  awk '/number_of_executed_units/ {n += $2} END {print "executions over all jobs:", n}'
grep -h 'DONE' fuzz-*.log | sort -t: -k2 -n | tail -1

# The real saved games stay as they are; beside them, the smallest set of
# found inputs that reaches every edge they reach, as the corpus to start
# from next time. Edges only (no hit counts), so it stays a few dozen files.
rm -rf corpus-min
mkdir corpus-min
cp ../tests/fuzz/corpus/*.txt corpus-min/
./tests/fuzz/savegame_fuzz -merge=1 -use_counters=0 "${options[@]}" corpus-min \
  ../tests/fuzz/corpus corpus
find ../tests/fuzz/corpus -type f ! -name '*.txt' -delete
find corpus-min -type f ! -name '*.txt' -exec cp {} ../tests/fuzz/corpus/ \;
echo "minimised corpus: $(ls ../tests/fuzz/corpus | wc -l) files in tests/fuzz/corpus"
exit "$status"
