#!/usr/bin/env bash
# Installs what is needed, checks that no file includes a header of a layer
# above its own, builds every configuration and runs every test: unit and
# headless tests natively and under the sanitizers, bounded fuzz
# runs of the outside input, the board server on SQLite and PostgreSQL, then the end-to-end tests of kravolt.exe under
# Wine and Xvfb, the portable rasterizer against GDI under Wine, those of the
# native Linux program under Xvfb, and the browser page's in headless
# Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
/usr/bin/python3 scripts/check-layers.py
bash scripts/build.sh native asan win32

ctest --test-dir build/native --no-tests=error --output-on-failure -j "$(nproc)"
ctest --test-dir build/asan --no-tests=error --output-on-failure -j "$(nproc)"
bash scripts/fuzz.sh
/usr/bin/python3 -m pytest tests/board -v -p no:cacheprovider --basetemp build/board-tmp
KRAVOLT_EXE="$PWD/build/win32/kravolt.exe" bash scripts/e2e.sh
/usr/bin/python3 -m pytest tests/gdi -v -p no:cacheprovider --basetemp build/gdi-tmp
bash scripts/native-e2e.sh
bash scripts/web-test.sh
