#!/usr/bin/env bash
# Builds the release packages: dist/kravolt-<version>-win32.zip holding
# kravolt.exe (the Windows build, stripped) and README.txt (the player's
# guide, docs/player-readme.txt with Windows line ends);
# dist/kravolt-<version>-linux-x86_64.tar.gz holding kravolt-<version>/
# with kravolt (the native SDL2 build, stripped), kravolt-sim (the headless
# runner that checks replays, stripped) and README.txt
# (docs/player-readme-linux.txt); dist/kravolt_<version>-1_amd64.deb, the
# same programs as a Debian package (scripts/make-deb.sh); and
# dist/kravolt-<version>-web.zip, the browser page (index.html and
# kravolt.js, which also play opened from disk, and the manifest, icons and
# worker that make it an installable app playing offline) for any static
# web server; and dist/kravolt-board_<version>-1_amd64.deb, the board's
# server with that page (scripts/make-board-deb.sh). Prints each
# package's path.
# The same sources give the same bytes, wherever they and the builds lie:
# every time in a package is SOURCE_DATE_EPOCH (default: the last commit's).
# Usage: scripts/release.sh [output directory]   (default dist)
# RELEASE_BUILD_DIR names the Windows build directory (default
# build/release-win32), RELEASE_NATIVE_BUILD_DIR the native one (default
# build/release-native), RELEASE_WEB_BUILD_DIR the page's (default
# release-web beside the Windows one).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

out="${1:-dist}"
build="${RELEASE_BUILD_DIR:-build/release-win32}"
native_build="${RELEASE_NATIVE_BUILD_DIR:-build/release-native}"
version="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1577836800)}"
# A zip keeps local times: in UTC the same moment is the same bytes anywhere.
export TZ=UTC
stamp="$(date -d "@$SOURCE_DATE_EPOCH" +%Y%m%d%H%M.%S)"
umask 022

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build" --target kravolt >/dev/null

stage="$(mktemp -d)"
native_stage="$(mktemp -d)"
web_stage="$(mktemp -d)"
trap 'rm -rf "$stage" "$native_stage" "$web_stage"' EXIT
# strip writes the PE header anew, stamped with SOURCE_DATE_EPOCH.
i686-w64-mingw32-strip -o "$stage/kravolt.exe" "$build/kravolt.exe"
sed 's/\r*$/\r/' docs/player-readme.txt >"$stage/README.txt"
chmod 755 "$stage/kravolt.exe"
chmod 644 "$stage/README.txt"

# A zip of named files at fixed times, without extra attributes (the
# caller fixes their modes).
zip_files() {
  local zip_path="$1" dir="$2"
  shift 2
  (cd "$dir" && touch -t "$stamp" "$@")
  rm -f "$zip_path"
  (cd "$dir" && zip -X -q -9 "$zip_path" "$@")
  echo "$zip_path"
}

mkdir -p "$out"
case "$out" in /*) ;; *) out="$root/$out" ;; esac
zip_files "$out/kravolt-$version-win32.zip" "$stage" kravolt.exe README.txt

# The native Linux program, as a folder to unpack and as a Debian package.
cmake -S . -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" --target kravolt kravolt-sim >/dev/null
dir="kravolt-$version"
mkdir -m 755 "$native_stage/$dir"
for p in kravolt kravolt-sim; do
  strip -R .comment -o "$native_stage/$dir/$p" "$native_build/$p"
  chmod 755 "$native_stage/$dir/$p"
done
cp docs/player-readme-linux.txt "$native_stage/$dir/README.txt"
chmod 644 "$native_stage/$dir/README.txt"
tar_path="$out/kravolt-$version-linux-x86_64.tar.gz"
rm -f "$tar_path"
tar -C "$native_stage" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
  --mtime="@$SOURCE_DATE_EPOCH" -cf - "$dir" | gzip -n -9 >"$tar_path"
echo "$tar_path"
bash scripts/make-deb.sh "$native_stage/$dir" "$out"

# The browser page. Debian's emscripten needs Node to find Debian's acorn.
web_build="${RELEASE_WEB_BUILD_DIR:-$(dirname "$build")/release-web}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$web_build" --target kravolt-web >/dev/null
web_files=(index.html kravolt.js offline.js service-worker.js kravolt.webmanifest
  icon_game_192.png icon_game_512.png)
for f in "${web_files[@]}"; do
  cp "$web_build/$f" "$web_stage/$f"
  chmod 644 "$web_stage/$f"
done
zip_files "$out/kravolt-$version-web.zip" "$web_stage" "${web_files[@]}"

# The board's server, serving that page.
cmake --build "$native_build" --target kravolt-board >/dev/null
strip -R .comment -o "$native_stage/kravolt-board" "$native_build/kravolt-board"
bash scripts/make-board-deb.sh "$native_stage/kravolt-board" "$web_stage" "$out"
