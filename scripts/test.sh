#!/usr/bin/env bash
# Installs what is needed, checks that no file includes a header of a layer
# above its own, builds every configuration and runs every test: unit and
# headless tests natively and under the sanitizers, bounded fuzz runs of
# the outside input, the board server on SQLite and PostgreSQL, the
# end-to-end tests of kravolt.exe under Wine and Xvfb, the portable
# rasterizer against GDI under Wine, those of the native Linux program under
# Xvfb, and the browser page's in headless Chromium.
#
# The configurations build side by side, then the suites run side by side,
# each on X displays of its own (every harness asks Xvfb for a free one),
# the end-to-end suites with several tests at once. Each suite's output goes
# to build/test-logs/SUITE.log; a suite that fails has its log printed, and
# the script fails when any suite does. TEST_JOBS sets how many tests a
# suite runs at once (default: a third of the processors, at least 2).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
/usr/bin/python3 scripts/check-layers.py

cpus="$(nproc)"
jobs="${TEST_JOBS:-$(( cpus / 3 ))}"
[ "$jobs" -ge 2 ] || jobs=2
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log

names=()
pids=()
# start NAME COMMAND...: runs the command in the background, its output to
# the suite's log, which ends with the seconds it took.
start() {
  local name="$1"
  shift
  (
    begun=$SECONDS
    status=0
    "$@" || status=$?
    echo "test.sh: $name took $(( SECONDS - begun )) s"
    exit "$status"
  ) >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
}

# Waits for every job started; prints the log of each that failed. Returns
# 1 when any did.
finish() {
  local status=0 i
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "test.sh: ${names[$i]} FAILED; its log ($logs/${names[$i]}.log):" >&2
      cat "$logs/${names[$i]}.log" >&2
      status=1
    fi
  done
  return "$status"
}

# The builds share the processors.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(( (cpus + 3) / 4 ))}"
echo "test.sh: building native, asan, win32 and web side by side (logs in $logs)"
for config in native asan win32 web; do
  start "build-$config" bash scripts/build.sh "$config"
done
finish || exit 1
names=()
pids=()

echo "test.sh: running the suites side by side, $jobs tests at once in each"
start ctest-native ctest --test-dir build/native --no-tests=error --output-on-failure -j "$jobs"
start ctest-asan ctest --test-dir build/asan --no-tests=error --output-on-failure -j "$jobs"
start fuzz bash scripts/fuzz.sh
start board /usr/bin/python3 -m pytest tests/board -v -p no:cacheprovider --basetemp build/board-tmp
start wine-e2e env KRAVOLT_EXE="$PWD/build/win32/kravolt.exe" bash scripts/e2e.sh -n "$jobs"
start gdi /usr/bin/python3 -m pytest tests/gdi -v -p no:cacheprovider --basetemp build/gdi-tmp
start native-e2e bash scripts/native-e2e.sh -n "$jobs"
start web env KRAVOLT_WEB_JOBS="$jobs" bash scripts/web-test.sh
status=0
finish || status=1

# Each suite's closing summary: pytest's, CTest's, node's counts and the
# fuzz targets' runs, and its time.
echo "test.sh: summary, $SECONDS s in all"
for name in "${names[@]}"; do
  summary="$(grep -E '^=+ .*(passed|failed|error).* in [0-9.]+s|tests passed|^# (pass|fail) |^fuzz.sh: .*FAILED|^stat::number_of_executed_units|^test.sh: .* took ' \
    "$logs/$name.log" | tail -n 7 | tr '\n' ';' || true)"
  printf '  %-11s %s\n' "$name" "${summary:-(no summary line)}"
done
exit "$status"
