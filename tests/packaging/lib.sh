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
