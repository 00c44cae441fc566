#!/usr/bin/env bash
# Installs the Debian packages that the Windows build needs, only those missing; with --wine also
# what the Wine tests need (64- and 32-bit Wine, which needs dpkg's i386 architecture, and a
# virtual display for the window tests). As root it runs apt-get itself; as another user it
# prints the command to run (scripts/lib/apt-install.sh).
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  mingw-w64-tools libz-mingw-w64-dev libwine-dev
  cmake ninja-build dpkg-dev python3
  msitools wixl
)
wine_packages=(wine wine64 wine32:i386 xvfb xauth xdotool imagemagick)

want_wine=false
for argument in "$@"; do
  case "$argument" in
    --wine) want_wine=true ;;
    *) echo "usage: $0 [--wine]" >&2; exit 2 ;;
  esac
done
if $want_wine; then packages+=("${wine_packages[@]}"); fi

source "$(dirname "$0")/lib/apt-install.sh"
# 32-bit Wine needs dpkg's i386 architecture; it also pulls newer point releases of some amd64
# libraries with it, which is expected.
if $want_wine && ! dpkg --print-foreign-architectures | grep -qx i386; then
  APT_PREPARE="dpkg --add-architecture i386"
fi
apt_install_missing "The Windows build$($want_wine && echo " and its Wine tests")" "${packages[@]}"
