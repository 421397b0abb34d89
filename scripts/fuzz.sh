#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded time
# from the committed seed corpora. Any crash fails the script and leaves its
# input in build/fuzz/artifacts.
# Usage: scripts/fuzz.sh [seconds per target]   (default 18; FUZZ_SECONDS too;
# FUZZ_BUILD_DIR names another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-18}}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKRAVOLT_FUZZ=ON >/dev/null
cmake --build "$build" --target kravolt-fuzz

mkdir -p "$build/artifacts"
status=0
for target in settings-text registry key-script ini replay best-table board-submit; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "fuzz.sh: kravolt-fuzz-$target for ${seconds}s"
  # New inputs go to the first directory; the committed seeds stay as they are.
  if ! "$build/kravolt-fuzz-$target" "$work" "tools/fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      >"$build/$target.log" 2>&1; then
    echo "fuzz.sh: kravolt-fuzz-$target FAILED; see $build/$target.log and $build/artifacts" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" | tail -n 1
  fi
done
exit "$status"
