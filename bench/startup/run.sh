#!/usr/bin/env bash
# The game beside the floors it is measured against, in the same run on the
# same X server, runs interleaved so that a busy machine slows all alike:
#   - a shot: from a left press (XTest) to the first change painted into the
#     window (X Damage), against a window of the game's size whose 45 x 45
#     board repaints one cell on a press;
#   - start-up: from exec to the fully painted window, against a main window
#     with the game's fonts (menu bar, push button, line edit, labels in the
#     three families and sizes), and against a plain window;
#   - resident memory once the window is painted, against the font window;
#   - start-up on a laptop's 1366 x 768, where the window opens zoomed to 14
#     pixels a cell, against the unzoomed start-up.
# Prints medians and ratios.
#
# usage: bench/startup/run.sh [BUILD_DIR (build-test)] [RUNS]
set -euo pipefail
build=${1:-build-test}
runs=${2:-9}
presses=41
game=$build/app/tovrandel
dir=$build/bench/startup
for f in "$game" "$dir/minimal_window" "$dir/font_window" "$dir/press_board" \
  "$dir/startup_probe" "$dir/press_probe"; do
  [ -x "$f" ] || { echo "missing $f: build the tree first" >&2; exit 1; }
done

# Xvfb picks a free display itself and writes its number once it is ready,
# so a server already running elsewhere can neither clash nor be measured.
# Two servers: the usual screen, and a laptop's 1366 x 768.
servers=()
fifo=$(mktemp -u)
# Qt wants a private runtime folder; our own keeps its warnings away.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
trap 'kill "${servers[@]}" 2>/dev/null; rm -f "$fifo"; rm -rf "$runtime"' EXIT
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
export DISPLAY=$usual

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# Window coordinates (the game's menu bar is 18 pixels high): a pixel inside
# the board's bottom-right cell (at 934, 690 when zoomed), far from the
# top-left so the whole window is up; "Spiel starten"; the centre of the
# board's top-left cell, which the press board has at the same place.
game_up=() font_up=() min_up=() zoomed_up=() game_kib=() font_kib=() game_press=() board_press=()
for _ in $(seq "$runs"); do
  read -r ms kib < <("$dir/startup_probe" Form1 1001 740 "$game")
  game_up+=("$ms") game_kib+=("$kib")
  read -r ms kib < <("$dir/startup_probe" Fonts 1001 740 "$dir/font_window")
  font_up+=("$ms") font_kib+=("$kib")
  read -r ms _ < <("$dir/startup_probe" Minimal 1001 740 "$dir/minimal_window")
  min_up+=("$ms")
  read -r ms _ < <(DISPLAY=$laptop "$dir/startup_probe" Form1 934 690 "$game")
  zoomed_up+=("$ms")
  game_press+=("$("$dir/press_probe" Form1 156 150 341 79 15 "$presses" "$game")")
  board_press+=("$("$dir/press_probe" Board -1 -1 341 79 15 "$presses" "$dir/press_board")")
done
m() { printf '%s\n' "$@" | median; }

awk -v gp="$(m "${game_press[@]}")" -v bp="$(m "${board_press[@]}")" \
  -v gu="$(m "${game_up[@]}")" -v fu="$(m "${font_up[@]}")" -v mu="$(m "${min_up[@]}")" \
  -v zu="$(m "${zoomed_up[@]}")" -v gk="$(m "${game_kib[@]}")" -v fk="$(m "${font_kib[@]}")" \
  -v runs="$runs" -v presses="$presses" 'BEGIN {
  printf "medians of %d runs (a shot: of %d presses each)\n", runs, presses
  printf "%-34s %10s %10s %8s %6s\n", "what", "the game", "the floor", "ratio", "goal"
  printf "%-34s %8.2f ms %7.2f ms %8.2f %6s\n", "a shot, press to painted cell", gp, bp, gp / bp, "1.3"
  printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "start-up, against the font window", gu, fu, gu / fu, "1.1"
  printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "start-up, against a plain window", gu, mu, gu / mu, ""
  printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "start-up zoomed, against unzoomed", zu, gu, zu / gu, "1.0"
  printf "%-34s %6.1f MiB %6.1f MiB %+6.1f MiB %6s\n", "resident memory after start-up", gk / 1024, fk / 1024, (gk - fk) / 1024, "+5"
}'
