#!/usr/bin/env bash
# The installer under Wine: /S puts the program and its fonts into Program
# Files, adds the Start-menu entry, which starts the program, and registers
# the uninstaller with what the system's list of programs shows (Wine's own
# `uninstaller --list` among them); the uninstaller's /S takes all of that
# away again and leaves a saved game; an install over an older version
# replaces it.
# Usage: installer_test.sh SETUP.EXE PROGRAM.EXE FONTS-FOLDER
set -euo pipefail
setup=$1 program=$2 fonts=$3
: "${WINEPREFIX:?runs in the prefix of scripts/test-windows.sh}"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Tovrandel"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tovrandel.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrandel'
registered() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | grep -F "$2" >/dev/null; }

install() {
  wine "$setup" /S || fail "the installer ended with $?"
  cmp -s "$program" "$dir/tovrandel.exe" || fail "no program in $dir"
  for font in "$fonts"/*; do
    cmp -s "$font" "$dir/fonts/$(basename "$font")" || fail "$(basename "$font") not installed"
  done
  [ -f "$link" ] || fail "no Start-menu entry $link"
  registered DisplayName Tovrandel || fail "not among the installed programs"
  registered UninstallString 'C:\Program Files\Tovrandel\uninstall.exe' || fail "no uninstaller registered"
  registered QuietUninstallString '\uninstall.exe" /S' || fail "no silent uninstall registered"
  registered DisplayVersion 1. || fail "no version registered"
  registered Publisher Tovrandel-Team || fail "no publisher registered"
  registered DisplayIcon 'C:\Program Files\Tovrandel\tovrandel.exe' || fail "no icon registered"
  registered InstallLocation 'C:\Program Files\Tovrandel' || fail "no install location registered"
  registered URLInfoAbout 'https://' || fail "no home page registered"
  registered NoModify 0x1 || fail "NoModify not registered"
  registered NoRepair 0x1 || fail "NoRepair not registered"
  # Some hundreds of KiB up to a few MiB: the program and its fonts.
  size=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ {print $3}')
  [ -n "$size" ] && [ $((size)) -gt 500 ] && [ $((size)) -lt 100000 ] \
    || fail "EstimatedSize is ${size:-missing}"
  [ "$(listed)" = 1 ] || fail "Wine's list of programs shows Tovrandel $(listed) times"
}

# How often Wine's own list of installed programs names the game.
listed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|||Tovrandel$' || true; }

# The uninstaller runs from a copy of itself and returns at once.
uninstall() {
  wine "$dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
  for _ in $(seq 300); do
    [ ! -e "$dir/uninstall.exe" ] && ! registered DisplayName Tovrandel && break
    sleep 0.2
  done
  [ ! -e "$link" ] || fail "the Start-menu entry stayed"
  [ ! -e "$dir/tovrandel.exe" ] && [ ! -e "$dir/fonts" ] && [ ! -e "$dir/uninstall.exe" ] \
    || fail "installed files stayed: $(ls -R "$dir")"
  ! registered DisplayName Tovrandel || fail "still among the installed programs"
  [ "$(listed)" = 0 ] || fail "still in Wine's list of programs"
}

# The Start-menu entry starts the installed program, which finds its fonts
# and shows its window.
started() {
  wine start /unix "$link" </dev/null >/dev/null 2>&1 || fail "the Start-menu entry does not start"
  for _ in $(seq 150); do
    [ -n "$(xdotool search --name '^Form1$' 2>/dev/null)" ] && break
    sleep 0.2
  done
  [ -n "$(xdotool search --name '^Form1$' 2>/dev/null)" ] || fail "no window Form1 from the Start-menu entry"
  wine taskkill /F /IM tovrandel.exe >/dev/null 2>&1
  for _ in $(seq 150); do
    [ -z "$(xdotool search --name '^Form1$' 2>/dev/null)" ] && return
    sleep 0.2
  done
  fail "the program did not end"
}

install
started
uninstall
[ ! -e "$dir" ] || fail "the program's folder stayed"

# A game saved into the program's folder is the player's, not the installer's.
install
printf 'Diese Datei geh\xf6rt zu dem Spiel "Tovrandel"\r\n' >"$dir/spiel.txt"
cp "$dir/spiel.txt" "$WINEPREFIX/saved-game"
uninstall
cmp -s "$WINEPREFIX/saved-game" "$dir/spiel.txt" || fail "the saved game went with the program"
[ "$(ls -A "$dir")" = spiel.txt ] || fail "more than the saved game stayed: $(ls -A "$dir")"
rm -r "$dir"

# Over an older version: its program and its entry are replaced, and one
# uninstall takes it all away.
install
printf 'alt' >"$dir/tovrandel.exe"
wine reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
install
registered DisplayVersion 0.9.0 && fail "the older version's entry stayed"
uninstall
[ ! -e "$dir" ] || fail "the program's folder stayed after the upgrade: $(ls -A "$dir")"
echo "installer: installs, starts, registers and uninstalls silently; a saved game stays;" \
  "an older version is replaced"
