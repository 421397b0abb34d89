#!/usr/bin/env bash
# Builds the configurations: native (tests, headless runner), native with
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows program, and
# the browser page (web, with Emscripten).
# Usage: scripts/build.sh [native|asan|win32|web]...  (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

configs=("$@")
[ "${#configs[@]}" -gt 0 ] || configs=(native asan win32 web)

for config in "${configs[@]}"; do
  case "$config" in
    native)
      configure=(cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)
      configure=(cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DKRAVOLT_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    win32)
      configure=(cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake) ;;
    web)
      # Debian's emscripten runs its JavaScript optimiser with Node, which
      # finds Debian's acorn module there only when told (a Node not from
      # Debian does not look in /usr/share/nodejs).
      export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
      configure=(emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release) ;;
    *)
      echo "build.sh: unknown configuration '$config' (native, asan, win32 or web)" >&2
      exit 2 ;;
  esac
  # Configured once: a later run leaves the directory's files alone (the
  # build configures again by itself when a CMake file changed), so that a
  # suite can run from it while another script makes sure it is built.
  [ -f "build/$config/build.ninja" ] || "${configure[@]}"
  cmake --build "build/$config"
done
