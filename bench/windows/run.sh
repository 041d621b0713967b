#!/usr/bin/env bash
# The Windows program under Wine beside the floors it is measured against, in
# the same run, on the same X server and Wine prefix, runs interleaved so that
# a busy machine slows all alike. Measured from the X side with the probes of
# bench/startup, built here for the build machine:
#   - start-up: from exec of `wine PROGRAM` to the painted window (a pixel of
#     the board's bottom-right cell), against a native window of the game's
#     size with the same three fonts, a menu bar, a push button and an edit
#     field, and the game's manifest, so that these are the same version-6
#     common controls, per-monitor aware (font_window_cc6.exe); the same
#     window without the manifest (font_window.exe) shows what that costs;
#   - a shot: from a left press (XTest) to the first change painted into the
#     window (X Damage), against a window whose 45 x 45 board repaints one
#     cell on a press (press_board.exe);
#   - resident memory of the program's process once painted, against the
#     font window with the manifest.
# The wineserver is kept running for the whole run, so no start pays for it.
# Prints medians and ratios; the goal for both ratios is at most 1.3.
#
# The game is the program as it ships, without debug information, whose
# pages Wine would map and count as resident; GAME=PROGRAM measures another,
# with a fonts folder beside it. BEFORE=PROGRAM measures another build of the
# game in the same runs, for a change's figures before and after side by side.
#
# usage: bench/windows/run.sh [WINDOWS_BUILD_DIR] [RUNS]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build-win}" && pwd)
runs=${2:-9}
presses=41
game=${GAME:-}
dir=$build/bench/windows
before=${BEFORE:-}
for f in ${game:-"$build/packaging/windows/tovrandel.exe"} ${before:+"$before"} \
  "$dir/font_window.exe" "$dir/font_window_cc6.exe" "$dir/press_board.exe"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows tree first" >&2; exit 1; }
done
for tool in wine wineserver wineboot Xvfb c++; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

# The probes run on the build machine, outside Wine.
probes=$dir/host
mkdir -p "$probes"
for p in startup_probe press_probe; do
  if [ ! -x "$probes/$p" ] || [ "$src/bench/startup/$p.cpp" -nt "$probes/$p" ]; then
    c++ -std=c++20 -O2 -Wall -Wextra -o "$probes/$p" "$src/bench/startup/$p.cpp" \
      -lX11 -lXtst -lXdamage
  fi
done

work=$(mktemp -d)
if [ -z "$game" ]; then
  mkdir "$work/game"
  cp "$build/packaging/windows/tovrandel.exe" "$work/game/"
  cp -r "$build/app/windows/fonts" "$work/game/"
  game=$work/game/tovrandel.exe
fi
xvfb=
wineserver_pid=
cleanup() {
  if [ -n "$wineserver_pid" ]; then
    wineserver -k 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
  fi
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The server and the services that wineboot starts write to a file, not to
# the caller's terminal or pipe, which they would hold open.
# The server works in the prefix's folder, so it is made first.
mkdir "$WINEPREFIX"
wineserver --foreground --persistent >"$work/wine.log" 2>&1 </dev/null &
wineserver_pid=$!
wineboot -i >>"$work/wine.log" 2>&1 </dev/null
wine=$(command -v wine)
# The game's fonts folder by its Wine name, for the font window.
game_dir=$(dirname "$game")
fonts="Z:${game_dir//\//\\}\\fonts"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# X window coordinates: Wine's X window starts at the client area's left
# and at the menu bar's top (19 pixels high). A pixel inside the board's
# bottom-right cell, far from the top-left so that the whole window is up;
# "Spiel starten"; the centre of the board's top-left cell, which the press
# board has at the same place.
game_up=() font_up=() game_kib=() font_kib=() game_press=() board_press=() plain_up=()
before_up=() before_kib=() before_press=()
for _ in $(seq "$runs"); do
  read -r ms kib < <("$probes/startup_probe" Form1 1031 770 "$wine" "$game" 2>>"$work/wine.log")
  game_up+=("$ms") game_kib+=("$kib")
  read -r ms kib < <("$probes/startup_probe" Fonts 1031 770 "$wine" "$dir/font_window_cc6.exe" \
    "$fonts" 2>>"$work/wine.log")
  font_up+=("$ms") font_kib+=("$kib")
  read -r ms _ < <("$probes/startup_probe" Fonts 1031 770 "$wine" "$dir/font_window.exe" \
    "$fonts" 2>>"$work/wine.log")
  plain_up+=("$ms")
  game_press+=("$("$probes/press_probe" Form1 156 151 341 80 15 "$presses" "$wine" "$game" \
    2>>"$work/wine.log")")
  if [ -n "$before" ]; then
    read -r ms kib < <("$probes/startup_probe" Form1 1031 770 "$wine" "$before" 2>>"$work/wine.log")
    before_up+=("$ms") before_kib+=("$kib")
    before_press+=("$("$probes/press_probe" Form1 156 151 341 80 15 "$presses" "$wine" "$before" \
      2>>"$work/wine.log")")
  fi
  board_press+=("$("$probes/press_probe" Board -1 -1 341 61 15 "$presses" "$wine" \
    "$dir/press_board.exe" 2>>"$work/wine.log")")
done
m() { printf '%s\n' "$@" | median; }

awk -v gp="$(m "${game_press[@]}")" -v bp="$(m "${board_press[@]}")" \
  -v gu="$(m "${game_up[@]}")" -v fu="$(m "${font_up[@]}")" -v pu="$(m "${plain_up[@]}")" \
  -v gk="$(m "${game_kib[@]}")" -v fk="$(m "${font_kib[@]}")" \
  -v runs="$runs" -v presses="$presses" 'BEGIN {
  printf "under Wine: medians of %d runs (a shot: of %d presses each)\n", runs, presses
  printf "%-34s %10s %10s %8s %6s\n", "what", "the game", "the floor", "ratio", "goal"
  printf "%-34s %8.2f ms %7.2f ms %8.2f %6s\n", "a shot, press to painted cell", gp, bp, gp / bp, "1.3"
  printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "start-up, against the font window", gu, fu, gu / fu, "1.3"
  printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "  the same without its manifest", gu, pu, gu / pu, ""
  printf "%-34s %6.1f MiB %6.1f MiB %+6.1f MiB %6s\n", "resident memory after start-up", gk / 1024, fk / 1024, (gk - fk) / 1024, ""
}'
if [ -n "$before" ]; then
  awk -v gp="$(m "${before_press[@]}")" -v bp="$(m "${board_press[@]}")" \
    -v gu="$(m "${before_up[@]}")" -v fu="$(m "${font_up[@]}")" \
    -v gk="$(m "${before_kib[@]}")" -v fk="$(m "${font_kib[@]}")" 'BEGIN {
    printf "the same, before (BEFORE=%s)\n", ENVIRON["BEFORE"]
    printf "%-34s %8.2f ms %7.2f ms %8.2f %6s\n", "a shot, press to painted cell", gp, bp, gp / bp, "1.3"
    printf "%-34s %8.1f ms %7.1f ms %8.2f %6s\n", "start-up, against the font window", gu, fu, gu / fu, "1.3"
    printf "%-34s %6.1f MiB %6.1f MiB %+6.1f MiB %6s\n", "resident memory after start-up", gk / 1024, fk / 1024, (gk - fk) / 1024, ""
  }'
fi
