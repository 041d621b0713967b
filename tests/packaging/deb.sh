#!/usr/bin/env bash
# Builds the Debian package from a built tree into a scratch folder and
# inspects it: control fields, Depends, the exact file list with modes, and
# the installed tree as a desktop sees it (menu entry, metainfo, icons, the
# program the entry starts).
#   deb.sh BUILD_DIR
set -euo pipefail
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh"
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need objdump binutils
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need identify imagemagick

build=$1
app_id=io.github.tovrandel.Tovrandel
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(build_deb "$build" "$scratch")
root=$scratch/root
dpkg-deb -x "$deb" "$root"

failures=0
problem() {
  echo "$*" >&2
  failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

# Control fields. The version is the newest release the software centre shows.
arch=$(dpkg --print-architecture)
version=$(metainfo_version "$root/usr/share/metainfo/$app_id.metainfo.xml")
[ "$(field Package)" = tovrandel ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || problem "Version '$(field Version)' is not the metainfo release '$version'"
[ "$(field Architecture)" = "$arch" ] || problem "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || problem "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || problem "no Maintainer"
[ -n "$(field Description)" ] || problem "no Description"
[ "$(basename "$deb")" = "tovrandel_${version}_${arch}.deb" ] || problem "file name is $(basename "$deb")"

# Depends: what the game loads without linking to it, and the package of every
# shared library the program links to.
depends=$(field Depends)
depends_names=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
wanted=(qt6-translations-l10n qt6-wayland fonts-crosextra-carlito fonts-urw-base35 fonts-liberation2)
program=$root/usr/games/tovrandel
while read -r soname; do
  path=$(ldd "$program" | awk -v lib="$soname" '$1 == lib { print $3 }')
  [ -n "$path" ] || {
    problem "$soname is not found on this machine"
    continue
  }
  owner=$( (dpkg-query -S "$path" || dpkg-query -S "${path#/usr}" || dpkg-query -S "/usr$path") 2>/dev/null |
    head -n 1 | cut -d: -f1)
  [ -n "$owner" ] || problem "no Debian package owns $path"
  wanted+=("$owner")
done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
for name in "${wanted[@]}"; do
  case "$depends_names" in
    *" $name "*) ;;
    *) problem "Depends lacks $name: $depends" ;;
  esac
done

# Exactly these files, owned by root; only the program is executable.
expected=$(installed_files | while read -r f; do
  case $f in
    games/*) echo "-rwxr-xr-x root/root ./usr/$f" ;;
    *) echo "-rw-r--r-- root/root ./usr/$f" ;;
  esac
done)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)
[ "$actual" = "$expected" ] || problem "the package holds"$'\n'"$actual"$'\n'"want"$'\n'"$expected"
dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }')
[ -z "$dirs" ] || problem "folders with unusual modes:"$'\n'"$dirs"

# The installed tree: metainfo, its launchable and the menu entry validate.
appstreamcli validate-tree --no-net "$root" >"$scratch/tree.log" 2>&1 ||
  problem "appstreamcli validate-tree:"$'\n'"$(cat "$scratch/tree.log")"
desktop=$root/usr/share/applications/$app_id.desktop
if ! remarks=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$remarks" ]; then
  problem "desktop-file-validate: $remarks"
fi

# The entry starts the packaged program, found on Debian's PATH for users
# (which holds /usr/games), and names an icon the package has in every size.
exec_line=$(desktop_value "$desktop" Exec)
command=${exec_line%% *}
[ -x "$root/usr/games/$command" ] || problem "Exec=$exec_line, but usr/games/$command is not in the package"
case "$(head -c 4 "$root/usr/games/$command" 2>/dev/null | od -An -c | tr -d ' ')" in
  177ELF) ;;
  *) problem "usr/games/$command is not an ELF program" ;;
esac
icon=$(desktop_value "$desktop" Icon)
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  if [ ! -f "$png" ]; then
    problem "Icon=$icon has no ${size}x$size picture"
  elif [ "$(identify -format '%wx%h' "$png")" != "${size}x$size" ]; then
    problem "$png is $(identify -format '%wx%h' "$png")"
  fi
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || problem "Icon=$icon has no scalable picture"

[ "$failures" -eq 0 ] || fail "$failures problems with $(basename "$deb")"
echo "ok: $(basename "$deb")"
echo "Depends: $depends"
