#!/usr/bin/env bash
# Builds the three configurations: native (tests, headless runner), native
# with AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows
# program. Usage: scripts/build.sh [native|asan|win32]...  (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

configs=("$@")
[ "${#configs[@]}" -gt 0 ] || configs=(native asan win32)

for config in "${configs[@]}"; do
  case "$config" in
    native)
      cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    asan)
      cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKRAVOLT_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ;;
    win32)
      cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
    *)
      echo "build.sh: unknown configuration '$config' (native, asan or win32)" >&2
      exit 2 ;;
  esac
  cmake --build "build/$config"
done
