#!/usr/bin/env bash
# Runs the browser tests: the page of build/web in headless Chromium (the
# installed one, or KRAVOLT_CHROMIUM), driven by puppeteer-core installed
# from the committed lockfile; the replay test plays the page's replay in
# build/native/kravolt-sim. Builds both first. KRAVOLT_WEB_JOBS test files
# run at once (default 1), each with its own server and browser. Arguments
# go to node --test.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

bash scripts/build.sh native web

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

export KRAVOLT_WEB_DIR="$repo/build/web"
export KRAVOLT_SIM="$repo/build/native/kravolt-sim"
cd tests/web
concurrency="--test-concurrency=${KRAVOLT_WEB_JOBS:-1}"
if [ "$#" -gt 0 ]; then
  exec node --test "$concurrency" "$@"
fi
exec node --test "$concurrency" ./*.test.mjs
