#!/usr/bin/env bash
# Builds the release package: dist/kravolt-<version>-win32.zip holding
# kravolt.exe (the Windows build, stripped) and README.txt (the player's
# guide, docs/player-readme.txt with Windows line ends).
# Usage: scripts/release.sh [output directory]   (default dist)
# RELEASE_BUILD_DIR names the build directory (default build/release-win32).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

out="${1:-dist}"
build="${RELEASE_BUILD_DIR:-build/release-win32}"
version="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build" --target kravolt >/dev/null

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
i686-w64-mingw32-strip -o "$stage/kravolt.exe" "$build/kravolt.exe"
sed 's/\r*$/\r/' docs/player-readme.txt >"$stage/README.txt"

# The same sources give the same archive: fixed times, no extra attributes.
stamp="$(git log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || echo 202001010000)"
touch -t "$stamp" "$stage/kravolt.exe" "$stage/README.txt"

mkdir -p "$out"
case "$out" in /*) ;; *) out="$root/$out" ;; esac
zip_path="$out/kravolt-$version-win32.zip"
rm -f "$zip_path"
(cd "$stage" && zip -X -q -9 "$zip_path" kravolt.exe README.txt)
echo "$zip_path"
