#!/usr/bin/env bash
# Installs every Debian package the build, the game under Wine, the browser
# build, the release packages (and Debian's checks of its own package) and
# the tests need.
# Safe to run again; does nothing that is already done.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  mingw-w64 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 wine64 fonts-wine
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libx11-dev libcpp-httplib-dev nlohmann-json3-dev
  libsqlite3-dev libpq-dev postgresql systemd
  xvfb xauth x11-utils xdotool imagemagick openbox
  python3 python3-pytest python3-pytest-xdist python3-pil tesseract-ocr tesseract-ocr-eng
  file zip unzip tzdata
  dpkg-dev lintian desktop-file-utils appstream man-db
  emscripten chromium
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev postgresql
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver comes from npm. A machine may already have a Node
# of its own with npm inside; only without one does Debian's come in.
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends nodejs npm
fi
