#!/usr/bin/env bash
# Runs the end-to-end tests of the native Linux program on a virtual X
# display. KRAVOLT_NATIVE names the program (default build/native/kravolt)
# and KRAVOLT_SIM the headless runner the replays are checked with
# (default build/native/kravolt-sim); KRAVOLT_NATIVE_TEST_PAD the tests' build
# of the program with its virtual game controller (default
# build/native/kravolt-test-pad); further arguments go to pytest (-n N runs N
# tests at once, each worker with X servers of its own).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

export KRAVOLT_NATIVE="${KRAVOLT_NATIVE:-build/native/kravolt}"
export KRAVOLT_SIM="${KRAVOLT_SIM:-build/native/kravolt-sim}"
export KRAVOLT_NATIVE_TEST_PAD="${KRAVOLT_NATIVE_TEST_PAD:-build/native/kravolt-test-pad}"
for program in "$KRAVOLT_NATIVE" "$KRAVOLT_SIM" "$KRAVOLT_NATIVE_TEST_PAD"; do
  if [ ! -x "$program" ]; then
    echo "native-e2e: no program at $program; run scripts/build.sh native first" >&2
    exit 1
  fi
done

basetemp="${NATIVE_E2E_TMP:-$repo/build/native-e2e-tmp}"
exec /usr/bin/python3 -m pytest tests/native -v -p no:cacheprovider --basetemp "$basetemp" "$@"
