#!/usr/bin/env bash
# Without a package: cmake --install to a prefix of one's own puts the same
# files there as the package puts under /usr, and a stripped install drops
# the sections Debian strips.
#   install_prefix.sh BUILD_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need cmake cmake
need readelf binutils

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A blank in the prefix, as the strip step quotes its path.
prefix="$scratch/a prefix"
cmake --install "$1" --strip --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install failed:"$'\n'"$(cat "$scratch/install.log")"

actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(installed_files)
[ "$actual" = "$expected" ] || fail "the prefix holds"$'\n'"$actual"$'\n'"want"$'\n'"$expected"
[ -x "$prefix/games/tovrandel" ] || fail "games/tovrandel is not executable"
sections=$(readelf -S -W "$prefix/games/tovrandel" | grep -E ' \.(comment|note|symtab|debug_[a-z]+) ' || true)
[ -z "$sections" ] || fail "the stripped program keeps"$'\n'"$sections"
echo "ok: cmake --install to a prefix of one's own"
