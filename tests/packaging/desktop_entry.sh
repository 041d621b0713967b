#!/usr/bin/env bash
# The menu entry passes desktop-file-validate without a single remark.
#   desktop_entry.sh FILE.desktop
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need desktop-file-validate desktop-file-utils

out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate rejected $1:"$'\n'"$out"
[ -z "$out" ] || fail "desktop-file-validate has remarks on $1:"$'\n'"$out"
echo "ok: $1"
