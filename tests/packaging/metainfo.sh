#!/usr/bin/env bash
# The AppStream metainfo validates offline without errors, warnings or infos
# (a missing launchable or content rating is only an info, yet software
# centres need both). The one info allowed is the <developer> tag, which
# Debian 12's appstreamcli does not know yet but newer software centres read.
#   metainfo.sh FILE.metainfo.xml
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need appstreamcli appstream

out=$(appstreamcli validate --no-net --no-color "$1" 2>&1) || fail "appstreamcli rejected $1:"$'\n'"$out"
issues=$(echo "$out" | grep -E '^[EWI]: ' | grep -v -E ': unknown-tag developer$' || true)
[ -z "$issues" ] || fail "appstreamcli has remarks on $1:"$'\n'"$issues"
echo "$out"
