#!/usr/bin/env bash
# Builds the game for 64-bit Windows with MinGW-w64, warning-free:
#   OUTDIR/tovrandel.exe        the portable program, its fonts in OUTDIR/fonts
#   OUTDIR/tovrandel-setup.exe  the installer
# OUTDIR defaults to build-windows/; the CMake build lives in OUTDIR/cmake.
# TOVRANDEL_LINUX_PROGRAM names the Linux build's program for the tests that
# need it; by default that of scripts/test.sh, in build-test/, if it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
scripts/install-deps.sh
# The Linux program that scripts/test.sh built (or the one named), for the
# tests that pass saved games between the two builds.
linux=${TOVRANDEL_LINUX_PROGRAM:-build-test/app/tovrandel}
linux_program=()
if [ -x "$linux" ]; then
  linux_program=(-DTOVRANDEL_LINUX_PROGRAM="$(realpath "$linux")")
fi
cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRANDEL_WERROR=ON "${linux_program[@]}" >/dev/null
cmake --build "$out/cmake"
cp "$out/cmake/packaging/windows/tovrandel.exe" "$out/tovrandel.exe"
rm -rf "$out/fonts"
cp -r "$out/cmake/app/windows/fonts" "$out/fonts"
cp "$out/cmake/tovrandel-setup.exe" "$out/tovrandel-setup.exe"
echo "$out/tovrandel.exe, $out/fonts/, $out/tovrandel-setup.exe"
