#!/usr/bin/env bash
# Runs a Windows program, by default the game, in Kravolt's own Wine prefix,
# made on first use and set up the way the game needs. scripts/play.sh and
# the end-to-end tests start the game through this script.
#
#   scripts/wine-game.sh [PROGRAM.exe [ARGUMENT...]]
#   scripts/wine-game.sh --prepare   only make the prefix and set it up for
#                                    the desktop in DISPLAY
#   scripts/wine-game.sh --env       print the environment Wine runs with,
#                                    one NAME=value a line
#
# The prefix is ${XDG_DATA_HOME:-~/.local/share}/kravolt/wine; its registry
# holds the game's settings and high score. Remove that directory to start
# afresh.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}/kravolt"

export WINEPREFIX="$data/wine"
export WINEARCH=win32
# Wine's own log would fill the terminal with warnings a player cannot act on.
export WINEDEBUG=-all
# No offer to install Mono or Gecko (the game needs neither), and no menu
# entries or file associations made on the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Written last when the prefix is made: a prefix without it is made again.
ready="$WINEPREFIX/.kravolt-ready"

prepare() {
  [ -f "$ready" ] && return 0
  echo "Kravolt: making its Wine prefix in $WINEPREFIX; the first start takes a while." >&2
  mkdir -p "$WINEPREFIX"
  local log="$data/wine-setup.log"
  # Output to a file: Wine's services outlive wineboot and would hold a
  # pipe open.
  if ! wineboot -i >"$log" 2>&1; then
    echo "Kravolt: wineboot failed; its output is in $log" >&2
    return 1
  fi
  # The game paints its own caption and status line in the window's frame.
  # Decorated "N" keeps Wine from handing that frame to the window manager,
  # which would draw its own title bar in its place.
  if ! wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
      >>"$log" 2>&1; then
    echo "Kravolt: could not set up Wine's X11 driver; see $log" >&2
    return 1
  fi
  # Wine's own fonts (Debian's fonts-wine) draw the symbols of the system
  # menu and the caption buttons; without them the menu shows "0", "1", "2"
  # and "r". Debian's Wine 8 does not look in the directory the package
  # fills, so the prefix's Fonts folder links to them.
  local fonts=/usr/share/wine/fonts
  if [ -d "$fonts" ]; then
    local windows_fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$windows_fonts"
    for font in "$fonts"/*; do
      [ -e "$windows_fonts/$(basename "$font")" ] || ln -s "$font" "$windows_fonts/"
    done
  fi
  touch "$ready"
}

# Under a window manager Wine's windows stay managed, so that it stacks,
# focuses, moves and minimises the game's window like any other. With none
# (a bare X server) a managed window cannot be minimised: it would stay on
# the screen with the game on it in boss mode. There Wine manages its
# windows itself, and a minimised one becomes a small caption box.
settle_window_manager() {
  local managed=Y
  if command -v xprop >/dev/null 2>&1 &&
      ! xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    managed=N
  fi
  local chosen="$WINEPREFIX/.kravolt-managed"
  [ "$(cat "$chosen" 2>/dev/null)" = "$managed" ] && return 0
  # Should this fail, the game still starts, as Wine's setting stands.
  if wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f \
      >/dev/null 2>&1; then
    echo "$managed" >"$chosen"
  fi
}

case "${1:-}" in
  --prepare)
    prepare
    settle_window_manager ;;
  --env)
    for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES; do
      printf '%s=%s\n' "$name" "${!name}"
    done ;;
  *)
    prepare
    settle_window_manager
    if [ "$#" -eq 0 ]; then
      set -- "$repo/build/win32/kravolt.exe"
    fi
    exec wine "$@" ;;
esac
