#!/usr/bin/env bash
# Installs what is needed, builds kravolt.exe and starts it (under Wine on
# Linux).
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

bash scripts/install-deps.sh
bash scripts/build.sh win32
exec wine build/win32/kravolt.exe
