#!/usr/bin/env bash
# Builds the Windows program, its installer and its headless tests
# (scripts/build-windows.sh) and runs them all under Wine through ctest, in a
# fresh prefix on a display of its own: the run-time, component and game
# tests, the installer, and the program's imports. docs/windows.md explains.
# Usage: test-windows.sh [OUTDIR [CTEST-ARGUMENTS...]], OUTDIR as for
# build-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
shift || true
scripts/build-windows.sh "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/tovrandel-wine-XXXXXX")
xvfb_pid=
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# Wine then offers to install neither .NET nor Gecko, and writes no menu
# entries of the Start menu onto the Linux desktop.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
# Central European time, so that local time and UTC differ for the clock's test.
export TZ='CET-1CEST,M3.5.0,M10.5.0/3'
cleanup() {
  wineserver -k 2>/dev/null || true # the server of this prefix only
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# The prefix is booted, with the display, before ctest asks the programs for
# their tests, and its server stays for the whole run. Both get their output
# away from ctest: Wine's helper processes would hold its pipes open.
mkdir "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
ctest --test-dir "$out/cmake" --output-on-failure -j "$(nproc)" "$@"
