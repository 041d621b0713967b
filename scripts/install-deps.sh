#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the game.
# Runs apt-get through sudo unless we already are root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgl-dev libx11-dev libxdamage-dev libxtst-dev
  fonts-crosextra-carlito fonts-urw-base35 fonts-liberation2 fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 tesseract-ocr tesseract-ocr-deu
  dbus dbus-x11 at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev file librsvg2-bin
  lintian devscripts man-db groff-base openbox i3-wm
  g++-mingw-w64-x86-64-posix wine wine64 nsis
  qt6-wayland sway grim wtype libwayland-dev wayland-protocols
  emscripten chromium firefox-esr python3-websocket
)
if [ "${1:-}" = "--dev" ]; then
  packages+=(clang clang-tidy clang-format libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's automatic updates may hold dpkg's lock for a while: wait
# for it rather than fail.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -q
"${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
