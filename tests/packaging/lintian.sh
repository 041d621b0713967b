#!/usr/bin/env bash
# Lintian, with pedantic and experimental checks and the informational tags,
# has nothing to say about the package: no tag at all, other than those the
# package overrides with a reason (an override that no longer matches is a
# tag of its own, so it fails too).
#   lintian.sh BUILD_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need lintian lintian

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$(build_deb "$1" "$scratch")

status=0
out=$(lintian --pedantic --display-info --display-experimental --info "$deb" 2>&1) || status=$?
tags=$(echo "$out" | grep -E '^[EWIPX]: ' || true)
[ -z "$tags" ] || fail "lintian on $(basename "$deb"):"$'\n'"$out"
[ "$status" -eq 0 ] || fail "lintian ended with $status:"$'\n'"$out"
echo "ok: lintian has no tag on $(basename "$deb")"
lintian --pedantic --display-info --show-overrides "$deb" 2>&1 | grep -E '^O: ' || true
