#!/usr/bin/env bash
# Builds the third-party libraries of the Windows build from Debian's own source packages, as
# static libraries for both architectures: libzip (with zlib from libz-mingw-w64-dev) and pugixml.
# The estimate reader is not part of the DLL, so simdjson is not needed; CLI11 is header-only and
# belongs to the program only.
#
#   scripts/windows-deps.sh [DEPS_DIR]     (default: build-windows/deps)
#
# DEPS_DIR/src holds the unpacked sources, DEPS_DIR/<arch> the installed libraries (include/,
# lib/, lib/cmake/). An architecture that is already complete is not built again; delete its
# folder to rebuild it. Needs a deb-src entry for the machine's own mirror and suites: it is
# added when apt knows no source package (scripts/deb-src.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$(mkdir -p "${1:-$root/build-windows/deps}" && cd "${1:-$root/build-windows/deps}" && pwd)"
jobs="${VEXIL_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}"
source_packages=(libzip pugixml)
architectures=(x86_64 i686)

all_built() {
  for arch in "${architectures[@]}"; do [ -f "$deps/$arch/.complete" ] || return 1; done
}
if all_built; then exit 0; fi

# shellcheck source=scripts/deb-src.sh
source "$root/scripts/deb-src.sh"

# The unpacked source folder of a package (the one apt-get source made), or nothing.
source_dir() {
  find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1
}

fetch_sources() {
  mkdir -p "$deps/src"
  local wanted=()
  for p in "${source_packages[@]}"; do [ -n "$(source_dir "$p")" ] || wanted+=("$p"); done
  [ ${#wanted[@]} -eq 0 ] && return
  ensure_deb_src "${source_packages[0]}"
  echo "Fetching the Debian sources of ${wanted[*]}" >&2
  (cd "$deps/src" && apt-get source -qq "${wanted[@]}" >&2)
}

# cmake_build SOURCE BUILD PREFIX ARCH [OPTIONS...]
cmake_build() {
  local source="$1" build="$2" prefix="$3" arch="$4"
  shift 4
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

build_arch() {
  local arch="$1" prefix="$deps/$arch" work="$deps/build/$arch"
  local zlib="/usr/$arch-w64-mingw32/lib/libz.a"
  [ -f "$zlib" ] || { echo "missing $zlib (libz-mingw-w64-dev)" >&2; exit 1; }
  echo "Building libzip and pugixml for $arch" >&2
  rm -rf "$prefix" "$work"
  cmake_build "$(source_dir libzip)" "$work/libzip" "$prefix" "$arch" \
    -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR="/usr/$arch-w64-mingw32/include" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cmake_build "$(source_dir pugixml)" "$work/pugixml" "$prefix" "$arch" -DPUGIXML_BUILD_TESTS=OFF
  rm -rf "$work"
  touch "$prefix/.complete"
}

fetch_sources
for arch in "${architectures[@]}"; do
  [ -f "$deps/$arch/.complete" ] || build_arch "$arch"
done
