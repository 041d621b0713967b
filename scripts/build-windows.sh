#!/usr/bin/env bash
# Builds the game for 64-bit Windows with MinGW-w64, warning-free:
#   OUTDIR/tovrandel.exe        the portable program, its fonts in OUTDIR/fonts
#   OUTDIR/tovrandel-setup.exe  the installer
# OUTDIR defaults to build-windows/; the CMake build lives in OUTDIR/cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
scripts/install-deps.sh
cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRANDEL_WERROR=ON >/dev/null
cmake --build "$out/cmake"
cp "$out/cmake/packaging/windows/tovrandel.exe" "$out/tovrandel.exe"
rm -rf "$out/fonts"
cp -r "$out/cmake/app/windows/fonts" "$out/fonts"
cp "$out/cmake/tovrandel-setup.exe" "$out/tovrandel-setup.exe"
echo "$out/tovrandel.exe, $out/fonts/, $out/tovrandel-setup.exe"
