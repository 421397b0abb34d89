#!/usr/bin/env bash
# Builds the board's server and the page, and starts a board on this
# machine: SQLite in board-data/, the page under /play/, on
# http://127.0.0.1:8080/ unless --listen says otherwise.
# Usage: scripts/board.sh [kravolt-board serve options...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh native web >&2
exec build/native/kravolt-board serve --data board-data --page build/web "$@"
