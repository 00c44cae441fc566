#!/usr/bin/env bash
# Unpacks Debian's source package of pugixml (the version of the installed libpugixml-dev) into
# DIR, for the engine to compile pugixml into itself. Run by the build's configure step when the
# build tree has no copy yet; the source is never kept in the repository.
#
#   scripts/pugixml-source.sh DIR      (DIR/src/pugixml.cpp afterwards)
#
# Needs a deb-src entry for the machine's mirror: as root it is added when missing (scripts/deb-src.sh).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir="$1"
if [ -f "$dir/src/pugixml.cpp" ]; then exit 0; fi

version=$(dpkg-query -W -f='${Version}' libpugixml-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "libpugixml-dev is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# shellcheck source=scripts/deb-src.sh
source "$(dirname "$0")/deb-src.sh"
ensure_deb_src pugixml

mkdir -p "$(dirname "$dir")"
work=$(mktemp -d "${dir%/}.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The same version as the headers installed, so that the Linux build and the Windows build
# (scripts/windows-deps.sh) compile the same pugixml.
(cd "$work" && apt-get source -qq "pugixml=$version" >/dev/null 2>"$work/apt.log") || {
  cat "$work/apt.log" >&2
  echo "apt-get source pugixml=$version failed" >&2
  exit 1
}
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-[0-9]*' | head -n 1)
if [ -z "$unpacked" ] || [ ! -f "$unpacked/src/pugixml.cpp" ]; then
  echo "the pugixml source package holds no src/pugixml.cpp" >&2
  exit 1
fi
rm -rf "$dir"
mv "$unpacked" "$dir"
