#!/usr/bin/env bash
# The manual pages, English and German: groff and man find nothing to warn
# about, each page has the sections a reader looks for, and an installed tree
# leads man to the right page for each language.
#   manpages.sh MAN_SOURCE_DIR BUILD_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need groff groff-base
need man man-db

pages=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C.UTF-8 MANWIDTH=80

failures=0
problem() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# page|the section headings it must have, in order
cases=(
  "$pages/tovrandel.6|NAME SYNOPSIS DESCRIPTION OPTIONS PLAYING_WITH_THE_MOUSE PLAYING_WITH_THE_KEYBOARD FILES EXIT_STATUS"
  "$pages/de/tovrandel.6|BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN SPIELEN_MIT_DER_MAUS SPIELEN_MIT_DER_TASTATUR DATEIEN EXIT-STATUS"
)
for case in "${cases[@]}"; do
  page=${case%%|*}
  want=${case#*|}
  warnings=$(groff -ww -z -man -K utf8 "$page" 2>&1) || problem "groff failed on $page"
  [ -z "$warnings" ] || problem "groff warns on $page:"$'\n'"$warnings"
  warnings=$(man --warnings -l "$page" 2>&1 >"$scratch/page.txt") || problem "man failed on $page"
  [ -z "$warnings" ] || problem "man warns on $page:"$'\n'"$warnings"
  have=$(grep -E '^[^ ]' "$scratch/page.txt" | sed '1d;$d' | tr ' ' _ | tr '\n' ' ')
  [ "$have" = "$want " ] || problem "$page has the sections"$'\n'"  $have"$'\n'"want"$'\n'"  $want"
  # Text a reader would otherwise take for the page: unknown escapes and
  # macros show up as bare letters or are dropped.
  ! grep -q '\\' "$scratch/page.txt" || problem "$page shows a backslash: $(grep '\\' "$scratch/page.txt")"
done

# Installed to a prefix of one's own, man finds each page by its language.
need cmake cmake
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
# (-L rather than LANG: the test machine need not have a German locale.)
for case in "C|NAME" "de|BEZEICHNUNG" "de_AT|BEZEICHNUNG"; do
  lang=${case%%|*}
  heading=${case#*|}
  shown=$(MANPATH=$scratch/prefix/share/man man -L "$lang" 6 tovrandel 2>&1) ||
    problem "man -L $lang 6 tovrandel failed: $shown"
  echo "$shown" | grep -q "^$heading\$" || problem "man -L $lang shows no $heading heading:"$'\n'"$shown"
done

[ "$failures" -eq 0 ] || fail "$failures problems with the manual pages"
echo "ok: manual pages in English and German"
