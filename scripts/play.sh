#!/usr/bin/env bash
# Installs what is needed, builds kravolt.exe and starts it (under Wine on
# Linux). "scripts/play.sh native" builds and starts the native Linux program.
set -euo pipefail
cd "$(dirname "$0")/.."

# scripts/play.sh native: the native Linux build (SDL2), no Wine needed.
if [ "${1:-}" = "native" ]; then
  shift
  bash scripts/install-deps.sh
  bash scripts/build.sh native
  exec build/native/kravolt "$@"
fi

bash scripts/install-deps.sh
bash scripts/build.sh win32
exec wine build/win32/kravolt.exe
