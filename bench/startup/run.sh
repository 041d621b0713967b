#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first painted window and resident
# memory then, for the game and for a minimal Qt window of the same size, in
# the same run on the same X server. Prints medians and ratios.
#
# usage: bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
game=$build/app/tovrandel
minimal=$build/bench/startup/minimal_window
probe=$build/bench/startup/startup_probe
for f in "$game" "$minimal" "$probe"; do
  [ -x "$f" ] || { echo "missing $f: build the tree first" >&2; exit 1; }
done

# Xvfb picks a free display itself and writes its number once it is ready,
# so a server already running elsewhere can neither clash nor be measured.
# Two servers: the usual screen, and a laptop's 1366 x 768, on which the
# window opens zoomed to 14 pixels a cell.
servers=()
fifo=$(mktemp -u)
trap 'kill "${servers[@]}" 2>/dev/null; rm -f "$fifo"' EXIT
start_xvfb() { # WxH -> display number in $number
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  servers+=($!)
  read -r -t 10 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
}
start_xvfb 1280x1024
usual=:$number
start_xvfb 1366x768
laptop=:$number

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One run of each in turn, so that a machine busier at one moment than at
# another weighs on all three alike. A pixel inside the board's bottom-right
# cell (at 934, 690 when zoomed), and one of the minimal window's
# background, both far from the top-left so the whole window is up.
game_runs= minimal_runs= zoomed_runs=
for _ in $(seq "$runs"); do
  game_runs+=$(DISPLAY=$usual "$probe" Form1 1001 740 "$game")$'\n'
  minimal_runs+=$(DISPLAY=$usual "$probe" Minimal 1001 740 "$minimal")$'\n'
  zoomed_runs+=$(DISPLAY=$laptop "$probe" Form1 934 690 "$game")$'\n'
done

game_runs=${game_runs%$'\n'} minimal_runs=${minimal_runs%$'\n'} zoomed_runs=${zoomed_runs%$'\n'}
game_ms=$(cut -d' ' -f1 <<<"$game_runs" | median)
game_kib=$(cut -d' ' -f2 <<<"$game_runs" | median)
min_ms=$(cut -d' ' -f1 <<<"$minimal_runs" | median)
min_kib=$(cut -d' ' -f2 <<<"$minimal_runs" | median)
zoomed_ms=$(cut -d' ' -f1 <<<"$zoomed_runs" | median)
zoomed_kib=$(cut -d' ' -f2 <<<"$zoomed_runs" | median)

awk -v gm="$game_ms" -v gk="$game_kib" -v mm="$min_ms" -v mk="$min_kib" \
    -v zm="$zoomed_ms" -v zk="$zoomed_kib" 'BEGIN {
  printf "%-28s %12s %14s\n", "", "start-up ms", "resident MiB"
  printf "%-28s %12.1f %14.1f\n", "tovrandel", gm, gk / 1024
  printf "%-28s %12.1f %14.1f\n", "minimal window", mm, mk / 1024
  printf "%-28s %12.1f %14.1f\n", "tovrandel zoomed, 1366x768", zm, zk / 1024
  printf "ratio start-up %.2f (budget 1.30), extra memory %.1f MiB (budget 10)\n", gm / mm, (gk - mk) / 1024
  printf "zoomed start-up %.2f of the unzoomed one (budget 1.00)\n", zm / gm
}'
