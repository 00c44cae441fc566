#!/usr/bin/env bash
# Builds vexil.dll for Windows on x86-64 and i686 with mingw-w64, each with the four templates
# beside it, and the installer of each (windows/installer/, with wixl from Debian's msitools):
#   build-windows/x86_64/vexil.dll   build-windows/i686/vexil.dll
#   build-windows/vexil-x64.msi      build-windows/vexil-x86.msi
# Installs what is missing (scripts/setup-windows.sh), builds the third-party libraries once
# (scripts/windows-deps.sh, cached in build-windows/deps/) and the native template packer (a
# Linux build of vexil_pack_docx in build-windows/native/). Later runs rebuild only what changed.
# Warnings are errors here, as in scripts/test.sh.
#
#   scripts/build-windows.sh [x86_64] [i686]     (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${VEXIL_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}"
architectures=("$@")
[ ${#architectures[@]} -eq 0 ] && architectures=(x86_64 i686)
for arch in "${architectures[@]}"; do
  case "$arch" in
    x86_64 | i686) ;;
    *) echo "usage: $0 [x86_64] [i686]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
bash scripts/setup-windows.sh
VEXIL_JOBS="$jobs" bash scripts/windows-deps.sh "$root/build-windows/deps"

# The templates are packed on the build machine, by the same packer as the Linux build's.
native="$root/build-windows/native"
if [ ! -f "$native/build.ninja" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$native" -j "$jobs" --target vexil_pack_docx >/dev/null
packer="$native/templates/vexil_pack_docx"

for arch in "${architectures[@]}"; do
  build="$root/build-windows/build-$arch"
  # Configured on every run, so that a folder made before an option was added gets it too.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXIL_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
    -DVEXIL_WINDOWS_DEPS="$root/build-windows/deps/$arch" \
    -DVEXIL_OUTPUT_DIR="$root/build-windows/$arch" \
    -DVEXIL_PACK_DOCX="$packer" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "built $root/build-windows/$arch/vexil.dll" >&2
  # The package's version is the project's (CMakeLists.txt).
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
  package="$root/build-windows/vexil-$([ "$arch" = x86_64 ] && echo x64 || echo x86).msi"
  bash windows/installer/build-msi.sh "$arch" "$root/build-windows/$arch" "$version" "$package"
  echo "built $package" >&2
done
