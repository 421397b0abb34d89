#!/usr/bin/env bash
# Runs the end-to-end tests: the real kravolt.exe under Wine on a virtual X
# display. KRAVOLT_EXE names the program (default: build/win32/kravolt.exe,
# relative to the repository); further arguments go to pytest (-n N runs N
# tests at once, each worker with X servers and a Wine prefix of its own).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

export KRAVOLT_EXE="${KRAVOLT_EXE:-build/win32/kravolt.exe}"
if [ ! -f "$KRAVOLT_EXE" ] && [ ! -f "$repo/$KRAVOLT_EXE" ]; then
  echo "e2e: no game executable at $KRAVOLT_EXE; build the Windows target first" >&2
  exit 1
fi

# Screenshots, Wine's output and the throw-away prefixes of the last run.
basetemp="${E2E_TMP:-$repo/build/e2e-tmp}"

exec /usr/bin/python3 -m pytest tests/e2e -v -p no:cacheprovider --basetemp "$basetemp" "$@"
