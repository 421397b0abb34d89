#!/usr/bin/env bash
# Builds the Debian package of the board's server from a stripped build of
# it and a release build of the page it serves: /usr/bin/kravolt-board, its
# systemd unit (a user of its own, its state folder) with the maintainer
# scripts that enable it as dh_installsystemd's do, the page in
# /usr/share/kravolt-board/page, its manual page, copyright, changelog and
# docs/board.md, with the libraries it links declared. The same sources
# give the same bytes: every time is SOURCE_DATE_EPOCH (default: the last
# commit's), every file root's. Prints the package's path.
# Usage: scripts/make-board-deb.sh PROGRAM PAGE [output directory]   (default dist)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

[ "$#" -ge 2 ] || { echo "usage: scripts/make-board-deb.sh PROGRAM PAGE [output directory]" >&2; exit 2; }
program="$1"
page="$2"
out="${3:-dist}"
case "$program" in /*) ;; *) program="$root/$program" ;; esac
case "$page" in /*) ;; *) page="$root/$page" ;; esac
case "$out" in /*) ;; *) out="$root/$out" ;; esac
[ -x "$program" ] || { echo "make-board-deb.sh: no program $program" >&2; exit 1; }
# The page as a static server gives it: its files, not the build's own.
page_files=(index.html kravolt.js offline.js kravolt.webmanifest service-worker.js
  icon_game_192.png icon_game_512.png)
for f in "${page_files[@]}"; do
  [ -f "$page/$f" ] || { echo "make-board-deb.sh: no $f in $page" >&2; exit 1; }
done

upstream="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$upstream" ] || { echo "make-board-deb.sh: no version in CMakeLists.txt" >&2; exit 1; }
version="$upstream-1"
arch="$(dpkg --print-architecture)"
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1577836800)}"
maintainer="The Kravolt team <kravolt@users.invalid>"
src=packaging/board

# dpkg-shlibdeps reads the package's tree where a Debian source tree has it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/debian/kravolt-board"
umask 022
mkdir -p "$tree"

day="$(date -u -d "@$epoch" +%Y-%m-%d)"
year="$(date -u -d "@$epoch" +%Y)"
stamp="$(date -u -d "@$epoch" -R)"
fill() {
  sed -e "s/@VERSION@/$version/g" -e "s/@DAY@/$day/g" -e "s/@DATE@/$stamp/g" -e "s/@YEAR@/$year/g" \
      -e "s/@MAINTAINER@/$maintainer/g" "$@"
}

doc="$tree/usr/share/doc/kravolt-board"
install -D -m 755 "$program" "$tree/usr/bin/kravolt-board"
install -D -m 644 "$src/kravolt-board.service" "$tree/lib/systemd/system/kravolt-board.service"
mkdir -p "$doc" "$tree/usr/share/lintian/overrides" "$tree/usr/share/man/man8" \
  "$tree/usr/share/kravolt-board/page"
for f in "${page_files[@]}"; do
  install -m 644 "$page/$f" "$tree/usr/share/kravolt-board/page/$f"
done
fill "$src/kravolt-board.8" | gzip -n -9 >"$tree/usr/share/man/man8/kravolt-board.8.gz"
fill "$src/copyright" >"$doc/copyright"
fill "$src/changelog" | gzip -n -9 >"$doc/changelog.Debian.gz"
gzip -n -9 <docs/board.md >"$doc/board.md.gz"
cp "$src/lintian-overrides" "$tree/usr/share/lintian/overrides/kravolt-board"
find "$tree" -type d -exec chmod 755 {} +
find "$tree" -type f ! -path "$tree/usr/bin/*" -exec chmod 644 {} +

# The libraries the program links, at the versions its symbols need, and
# the helpers the maintainer scripts call.
mkdir -m 755 "$tree/DEBIAN"
printf 'Source: kravolt\n\nPackage: kravolt-board\nArchitecture: any\n' >"$work/debian/control"
depends="$(cd "$work" && dpkg-shlibdeps -O debian/kravolt-board/usr/bin/kravolt-board \
  | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "make-board-deb.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }
depends="$depends, init-system-helpers (>= 1.52)"
for script in postinst prerm postrm; do
  install -m 755 "$src/$script" "$tree/DEBIAN/$script"
done

# As dpkg-gencontrol counts it: a KiB or part of one per file, one per folder.
size="$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o \( -type f -printf 'f %s\n' -o -printf 'd\n' \) \
  | awk '{ kib += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print kib }')"

fill "$src/control" | sed -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" >"$tree/DEBIAN/control"
(cd "$tree" && find lib usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$epoch" {} +

mkdir -p "$out"
deb="$out/kravolt-board_${version}_${arch}.deb"
rm -f "$deb"
# One compressor thread: xz splits its stream differently with more.
SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group -Zxz --threads-max=1 \
  --build "$tree" "$deb" >/dev/null
echo "$deb"
