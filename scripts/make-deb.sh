#!/usr/bin/env bash
# Builds the Debian package of the native program from a stripped build of
# it: /usr/games/kravolt, its menu entry, its icon at the desktop's sizes,
# its software-centre entry, its manual page, copyright and changelog, with
# the libraries it links declared. The same sources give the same bytes:
# every time is SOURCE_DATE_EPOCH (default: the last commit's), every file
# root's. Prints the package's path.
# With --board, the board's server instead: /usr/bin/kravolt-board, its
# systemd unit (a user of its own, its state folder) with the maintainer
# scripts that enable it, the game's page it serves (the folder PAGE, a
# release build of the page), its manual page, copyright and changelog.
# Usage: scripts/make-deb.sh PROGRAM [output directory]   (default dist)
#        scripts/make-deb.sh --board PROGRAM PAGE [output directory]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

usage="usage: scripts/make-deb.sh PROGRAM [output directory]
       scripts/make-deb.sh --board PROGRAM PAGE [output directory]"
package=kravolt
if [ "${1:-}" = "--board" ]; then
  package=kravolt-board
  shift
  [ "$#" -ge 2 ] || { echo "$usage" >&2; exit 2; }
  page="$2"
  case "$page" in /*) ;; *) page="$root/$page" ;; esac
  [ -f "$page/index.html" ] || { echo "make-deb.sh: no index.html in $page" >&2; exit 1; }
  set -- "$1" "${@:3}"
fi
[ "$#" -ge 1 ] || { echo "$usage" >&2; exit 2; }
program="$1"
out="${2:-dist}"
case "$program" in /*) ;; *) program="$root/$program" ;; esac
case "$out" in /*) ;; *) out="$root/$out" ;; esac

upstream="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$upstream" ] || { echo "make-deb.sh: no version in CMakeLists.txt" >&2; exit 1; }
version="$upstream-1"
arch="$(dpkg --print-architecture)"
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1577836800)}"
maintainer="The Kravolt team <kravolt@users.invalid>"
app_id="org.kravolt.Kravolt"
src=packaging/debian
[ "$package" = kravolt ] || src=packaging/board

# dpkg-shlibdeps reads the package's tree where a Debian source tree has it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/debian/$package"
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

doc="$tree/usr/share/doc/$package"
mkdir -p "$doc" "$tree/usr/share/lintian/overrides"
fill "$src/copyright" >"$doc/copyright"
fill "$src/changelog" | gzip -n -9 >"$doc/changelog.Debian.gz"
cp "$src/lintian-overrides" "$tree/usr/share/lintian/overrides/$package"
if [ "$package" = kravolt ]; then
  binary=usr/games/kravolt
  install -D -m 755 "$program" "$tree/$binary"
  install -D -m 644 "$src/kravolt.desktop" "$tree/usr/share/applications/kravolt.desktop"
  for size in 16 32 48 64 128 256; do
    install -D -m 644 "resources/generated/icon_game_$size.png" \
      "$tree/usr/share/icons/hicolor/${size}x${size}/apps/kravolt.png"
  done
  mkdir -p "$tree/usr/share/metainfo" "$tree/usr/share/man/man6"
  fill "$src/$app_id.metainfo.xml" >"$tree/usr/share/metainfo/$app_id.metainfo.xml"
  fill "$src/kravolt.6" | gzip -n -9 >"$tree/usr/share/man/man6/kravolt.6.gz"
  gzip -n -9 <docs/player-readme-linux.txt >"$doc/README.txt.gz"
else
  binary=usr/bin/kravolt-board
  install -D -m 755 "$program" "$tree/$binary"
  install -D -m 644 "$src/kravolt-board.service" "$tree/lib/systemd/system/kravolt-board.service"
  mkdir -p "$tree/usr/share/man/man8" "$tree/usr/share/kravolt-board/page"
  fill "$src/kravolt-board.8" | gzip -n -9 >"$tree/usr/share/man/man8/kravolt-board.8.gz"
  gzip -n -9 <docs/board.md >"$doc/board.md.gz"
  # The page as a static server gives it: its files, not the build's own.
  for f in index.html kravolt.js offline.js kravolt.webmanifest service-worker.js \
           icon_game_192.png icon_game_512.png; do
    install -m 644 "$page/$f" "$tree/usr/share/kravolt-board/page/$f"
  done
fi
find "$tree" -type d -exec chmod 755 {} +
find "$tree" -type f ! -path "$tree/$binary" -exec chmod 644 {} +

# The libraries the program links, at the versions its symbols need
# (dpkg-shlibdeps knows the package's tree by its DEBIAN folder).
mkdir -m 755 "$tree/DEBIAN"
printf 'Source: kravolt\n\nPackage: %s\nArchitecture: any\n' "$package" >"$work/debian/control"
depends="$(cd "$work" && dpkg-shlibdeps -O "debian/$package/$binary" | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "make-deb.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }
# The maintainer scripts enable the unit with Debian's helpers.
if [ "$package" = kravolt-board ]; then
  depends="$depends, init-system-helpers (>= 1.52)"
  for script in postinst prerm postrm; do
    install -m 755 "$src/$script" "$tree/DEBIAN/$script"
  done
fi

# As dpkg-gencontrol counts it: a KiB or part of one per file, one per
# folder; not what this file system happens to allocate.
size="$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o \( -type f -printf 'f %s\n' -o -printf 'd\n' \) \
  | awk '{ kib += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print kib }')"

fill "$src/control" | sed -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" >"$tree/DEBIAN/control"
top="usr"
[ ! -d "$tree/lib" ] || top="lib usr"
# shellcheck disable=SC2086
(cd "$tree" && find $top -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$epoch" {} +

mkdir -p "$out"
deb="$out/${package}_${version}_${arch}.deb"
rm -f "$deb"
# One compressor thread: xz splits its stream differently with more.
SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group -Zxz --threads-max=1 \
  --build "$tree" "$deb" >/dev/null
echo "$deb"
