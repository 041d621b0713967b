# shellcheck shell=bash
# Shared by the packaging tests; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need TOOL DEBIAN-PACKAGE
need() {
  command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2): run scripts/install-deps.sh"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"
}

# The newest release version in an AppStream metainfo file (releases are
# listed newest first).
metainfo_version() {
  grep -o '<release [^>]*version="[^"]*"' "$1" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/'
}

# build_deb BUILD_DIR SCRATCH: builds the Debian package from a built tree
# into SCRATCH and prints its path.
build_deb() {
  need cpack cmake
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >"$2/cpack.log" 2>&1 ||
    fail "cpack failed:"$'\n'"$(cat "$2/cpack.log")"
  local debs=("$2"/*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made ${#debs[@]} packages, want one"
  fi
  echo "${debs[0]}"
}

# Every file the game installs, relative to the install prefix, sorted. The
# program is a game, so it goes to games/ (Debian's /usr/games).
installed_files() {
  local app_id=io.github.tovrandel.Tovrandel
  {
    echo games/tovrandel
    echo share/applications/$app_id.desktop
    echo share/doc/tovrandel/changelog.gz
    echo share/doc/tovrandel/copyright
    for size in 16 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x$size/apps/tovrandel.png"
    done
    echo share/icons/hicolor/scalable/apps/tovrandel.svg
    echo share/lintian/overrides/tovrandel
    echo share/man/de/man6/tovrandel.6.gz
    echo share/man/man6/tovrandel.6.gz
    echo share/metainfo/$app_id.metainfo.xml
  } | LC_ALL=C sort
}
