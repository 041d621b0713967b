#!/usr/bin/env bash
# The packaged program is built with every hardening feature Debian 12 gives:
# PIE, stack protector, fortified functions, full RELRO with immediate
# binding. Control-flow protection is not asked for: Debian 12's own start
# files (crt1.o, crti.o) carry no IBT/SHSTK mark, so no program linked there
# can carry one.
#   hardening.sh BUILD_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need hardening-check devscripts
need dpkg-deb dpkg

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$(build_deb "$1" "$scratch")
dpkg-deb -x "$deb" "$scratch/root"

report=$(hardening-check --nocfprotection "$scratch/root/usr/games/tovrandel" 2>&1) ||
  fail "hardening-check:"$'\n'"$report"
echo "$report"
