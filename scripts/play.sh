#!/usr/bin/env bash
# Installs what is needed, builds kravolt.exe and starts it under Wine, in
# the game's own Wine prefix (scripts/wine-game.sh). "scripts/play.sh native"
# builds and starts the native Linux program, "scripts/play.sh web" builds
# the browser page and serves it.
set -euo pipefail
cd "$(dirname "$0")/.."

# scripts/play.sh web: the browser page, served on this machine only.
# KRAVOLT_PORT picks the port (default 8080).
if [ "${1:-}" = web ]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh web
  port="${KRAVOLT_PORT:-8080}"
  echo "Kravolt in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi

# scripts/play.sh native: the native Linux build (SDL2), no Wine needed.
if [ "${1:-}" = "native" ]; then
  shift
  bash scripts/install-deps.sh
  bash scripts/build.sh native
  exec build/native/kravolt "$@"
fi

bash scripts/install-deps.sh
bash scripts/build.sh win32
exec bash scripts/wine-game.sh build/win32/kravolt.exe
