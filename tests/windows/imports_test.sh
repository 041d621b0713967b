#!/usr/bin/env bash
# The program needs only DLLs that every 64-bit Windows has: the compiler's
# run-times are linked in. The common dialogs' library is loaded with the
# first file dialog, not at start, where it costs Wine some 7 MiB and tens
# of milliseconds: nothing may import it.
# Usage: imports_test.sh PROGRAM.EXE
set -euo pipefail
declare -A system_dll
for name in advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msimg32 msvcrt ole32 oleacc \
  oleaut32 shell32 shlwapi user32 uxtheme version winmm; do
  system_dll[$name.dll]=1
done
dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "FAIL: no imports read from $1" >&2; exit 1; }
status=0
for dll in $dlls; do
  if [ "$dll" = comdlg32.dll ]; then
    echo "FAIL: $1 imports comdlg32.dll, which it should load with its first file dialog" >&2
    status=1
  elif [ -n "${system_dll[$dll]:-}" ]; then
    echo "imports $dll"
  else
    echo "FAIL: $1 imports $dll, which Windows does not bring" >&2
    status=1
  fi
done
# Saves replace a file by one rename (MoveFileExW); ReplaceFileW is no
# single step, and a kill inside it could leave neither game.
if x86_64-w64-mingw32-objdump -p "$1" | grep -qw ReplaceFileW; then
  echo "FAIL: $1 imports ReplaceFileW" >&2
  status=1
fi
exit $status
