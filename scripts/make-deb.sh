#!/usr/bin/env bash
# Builds the Debian package of the native program from a folder holding a
# stripped build of it and of the headless runner: /usr/games/kravolt and
# /usr/games/kravolt-sim (which checks the game's replays), the game's menu
# entry, its icon at the desktop's sizes, its software-centre entry, the two
# manual pages, copyright and changelog, with the libraries they link
# declared. The same sources give the same bytes:
# every time is SOURCE_DATE_EPOCH (default: the last commit's), every file
# root's. Prints the package's path.
# Usage: scripts/make-deb.sh FOLDER [output directory]   (default dist)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

[ "$#" -ge 1 ] || { echo "usage: scripts/make-deb.sh FOLDER [output directory]" >&2; exit 2; }
programs="$1"
out="${2:-dist}"
case "$programs" in /*) ;; *) programs="$root/$programs" ;; esac
for p in kravolt kravolt-sim; do
  [ -x "$programs/$p" ] || { echo "make-deb.sh: no program $programs/$p" >&2; exit 1; }
done
case "$out" in /*) ;; *) out="$root/$out" ;; esac

upstream="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$upstream" ] || { echo "make-deb.sh: no version in CMakeLists.txt" >&2; exit 1; }
version="$upstream-1"
arch="$(dpkg --print-architecture)"
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1577836800)}"
maintainer="The Kravolt team <kravolt@users.invalid>"
app_id="org.kravolt.Kravolt"
src=packaging/debian

# dpkg-shlibdeps reads the package's tree where a Debian source tree has it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/debian/kravolt"
umask 022
mkdir -p "$tree"

# The dates the texts carry, in the forms each wants, all of the same moment.
day="$(date -u -d "@$epoch" +%Y-%m-%d)"
year="$(date -u -d "@$epoch" +%Y)"
stamp="$(date -u -d "@$epoch" -R)"
fill() {
  sed -e "s/@VERSION@/$version/g" -e "s/@DAY@/$day/g" -e "s/@DATE@/$stamp/g" -e "s/@YEAR@/$year/g" \
      -e "s/@MAINTAINER@/$maintainer/g" "$@"
}

install -D -m 755 "$programs/kravolt" "$tree/usr/games/kravolt"
install -D -m 755 "$programs/kravolt-sim" "$tree/usr/games/kravolt-sim"
install -D -m 644 "$src/kravolt.desktop" "$tree/usr/share/applications/kravolt.desktop"
for size in 16 32 48 64 128 256; do
  install -D -m 644 "resources/generated/icon_game_$size.png" \
    "$tree/usr/share/icons/hicolor/${size}x${size}/apps/kravolt.png"
done
mkdir -p "$tree/usr/share/metainfo" "$tree/usr/share/man/man6" "$tree/usr/share/doc/kravolt" \
  "$tree/usr/share/lintian/overrides"
fill "$src/$app_id.metainfo.xml" >"$tree/usr/share/metainfo/$app_id.metainfo.xml"
for page in kravolt kravolt-sim; do
  fill "$src/$page.6" | gzip -n -9 >"$tree/usr/share/man/man6/$page.6.gz"
done
fill "$src/copyright" >"$tree/usr/share/doc/kravolt/copyright"
fill "$src/changelog" | gzip -n -9 >"$tree/usr/share/doc/kravolt/changelog.Debian.gz"
gzip -n -9 <docs/player-readme-linux.txt >"$tree/usr/share/doc/kravolt/README.txt.gz"
cp "$src/lintian-overrides" "$tree/usr/share/lintian/overrides/kravolt"
find "$tree" -type d -exec chmod 755 {} +
find "$tree" -type f ! -path "$tree/usr/games/*" -exec chmod 644 {} +

# The libraries the programs link, at the versions their symbols need
# (dpkg-shlibdeps knows the package's tree by its DEBIAN folder).
mkdir -m 755 "$tree/DEBIAN"
printf 'Source: kravolt\n\nPackage: kravolt\nArchitecture: any\n' >"$work/debian/control"
depends="$(cd "$work" && dpkg-shlibdeps -O debian/kravolt/usr/games/kravolt \
  debian/kravolt/usr/games/kravolt-sim | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "make-deb.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }
# The boxes' font is read at run time, so no library names it.
depends="$depends, fonts-dejavu-core"

# As dpkg-gencontrol counts it: a KiB or part of one per file, one per
# folder; not what this file system happens to allocate.
size="$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o \( -type f -printf 'f %s\n' -o -printf 'd\n' \) \
  | awk '{ kib += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print kib }')"

fill "$src/control" | sed -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$epoch" {} +

mkdir -p "$out"
deb="$out/kravolt_${version}_${arch}.deb"
rm -f "$deb"
# One compressor thread: xz splits its stream differently with more.
SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group -Zxz --threads-max=1 \
  --build "$tree" "$deb" >/dev/null
echo "$deb"
