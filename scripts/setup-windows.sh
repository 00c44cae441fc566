#!/usr/bin/env bash
# Installs the Debian packages that the Windows build needs, only those missing; with --wine also
# what the Wine tests need (64- and 32-bit Wine, which needs dpkg's i386 architecture, and a
# virtual display for the window tests). As root it runs apt-get itself; as another user it
# prints the command to run.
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

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "The Windows build needs these packages: ${missing[*]}" >&2
  if $want_wine; then echo "First:  sudo dpkg --add-architecture i386" >&2; fi
  echo "Install them with:  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if $want_wine && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture for 32-bit Wine" >&2
  dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}" >&2
apt-get update -qq
# 32-bit Wine pulls newer point releases of some amd64 libraries with it; that is expected.
apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
