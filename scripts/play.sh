#!/usr/bin/env bash
# Installs what is needed, builds kravolt.exe and starts it (under Wine on
# Linux).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh win32
exec wine build/win32/kravolt.exe
