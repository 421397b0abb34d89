#!/usr/bin/env bash
# The drawing benchmark on the real GDI backend, under Wine on a virtual X
# display: builds kravolt-gdibench.exe and kravolt.exe (Windows build in
# build/bench-win32), runs the benchmark, then plays kravolt.exe for a minute
# with Fire and a turn key held and reports its peak resident memory.
# Usage: scripts/bench-wine.sh [batches]   (default 40 batches of 8 frames)
# BENCH_PLAY_SECONDS changes the minute of play; BENCH_BUILD_DIR the build.
set -euo pipefail
cd "$(dirname "$0")/.."

batches="${1:-40}"
play_seconds="${BENCH_PLAY_SECONDS:-60}"
build="${BENCH_BUILD_DIR:-build/bench-win32}"

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
export WINEPREFIX="$work/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY

cleanup() {
  # Only what this script started: the game, this prefix's own server, the
  # X server.
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake &&
       cmake --build "$build" --target kravolt-gdibench kravolt; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi

# A display of our own: the first number nobody answers on.
for n in $(seq 140 180); do
  if ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  fi
done
[ -n "$xvfb_pid" ] || { echo "bench-wine.sh: no free X display" >&2; exit 1; }
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Output through files: Wine's services outlive the first program and
# would hold a pipe open.
wineboot -i >"$work/wineboot.log" 2>&1
# No first-run notice in the way of the keys.
wine reg add 'HKLM\Software\Games\Kravolt' /v LicenseRead /t REG_DWORD /d 1 /f \
  >"$work/reg.log" 2>&1

echo "== GDI drawing benchmark (kravolt-gdibench.exe, $batches batches)"
wine "$build/kravolt-gdibench.exe" "$batches" >"$work/gdibench.txt" 2>"$work/gdibench.err" || {
  cat "$work/gdibench.err" >&2
  exit 1
}
cat "$work/gdibench.txt"

echo "== peak resident memory of kravolt.exe after ${play_seconds} s of play"
wine "$build/kravolt.exe" >"$work/game.log" 2>&1 &
game_pid=$!

# The Wine process that runs kravolt.exe in this prefix, not the launcher.
find_game() {
  local pid
  for pid in $(pgrep -f 'kravolt\.exe' || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
       tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q '^[^ ]*kravolt\.exe'; then
      echo "$pid"
      return
    fi
  done
}
exe_pid=""
for _ in $(seq 200); do
  exe_pid="$(find_game)"
  [ -n "$exe_pid" ] && break
  sleep 0.1
done
[ -n "$exe_pid" ] || { echo "bench-wine.sh: kravolt.exe did not start" >&2; exit 1; }

window=""
for _ in $(seq 200); do
  window="$(xdotool search --name '^Kravolt$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -n "$window" ]; then
  xdotool windowfocus "$window" 2>/dev/null || true
  # Fire and turn for the whole minute: shots, hits and explosions keep the
  # pool busy.
  xdotool keydown space keydown Left 2>/dev/null || true
fi
sleep "$play_seconds"
if [ -n "${BENCH_SCREENSHOT:-}" ]; then import -window root "$BENCH_SCREENSHOT" 2>/dev/null || true; fi
if [ -n "$window" ]; then xdotool keyup space keyup Left 2>/dev/null || true; fi

hwm="$(awk '/^VmHWM/ {print $2}' "/proc/$exe_pid/status" 2>/dev/null || true)"
rss="$(awk '/^VmRSS/ {print $2}' "/proc/$exe_pid/status" 2>/dev/null || true)"
[ -n "$hwm" ] || { echo "bench-wine.sh: kravolt.exe ended before the minute was over" >&2; exit 1; }
echo "kravolt.exe peak resident memory (VmHWM): $hwm kB; resident now: $rss kB"
