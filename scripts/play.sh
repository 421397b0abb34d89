#!/usr/bin/env bash
# Installs what is needed, builds kravolt.exe and starts it under Wine, in
# the game's own Wine prefix (scripts/wine-game.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh win32
exec bash scripts/wine-game.sh build/win32/kravolt.exe
