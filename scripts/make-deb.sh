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

. scripts/deb-common.sh
deb_start kravolt packaging/debian
app_id="org.kravolt.Kravolt"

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

# The libraries the programs link, at the versions their symbols need.
deb_libraries usr/games/kravolt usr/games/kravolt-sim
# The boxes' font is read at run time, so no library names it.
depends="$depends, fonts-dejavu-core"

deb_build "$out" usr
