#!/usr/bin/env bash
# The Windows tests, under Wine: builds vexil.dll for both architectures (scripts/build-windows.sh,
# cached), creates a fresh Wine prefix without a display, registers both DLLs there with the
# matching regsvr32 and runs the tests of tests/windows/ with Wine's own script host:
#
#   NAME.vbs + NAME.expected  run by the 64-bit and by the 32-bit cscript; the whole output
#                             (CRLF read as LF) must equal NAME.expected, whose last line is a
#                             marker: a script error makes cscript print nothing and exit 0.
#   NAME.sh                   run by bash with the environment below; it fails by its status.
#
# Environment of the NAME.sh tests (and of the .vbs runs):
#   WINEPREFIX WINEDEBUG WINEDLLOVERRIDES   the headless prefix (DISPLAY is unset)
#   VEXIL_WINE_x86_64 VEXIL_WINE_i686       how to start a program of that architecture
#   VEXIL_DLL_DIR_x86_64 VEXIL_DLL_DIR_i686 the folders of the registered DLLs (Unix paths;
#                                           copies of build-windows/<arch>/)
#   VEXIL_NATIVE_BIN                        the Linux build's bin/ (vexil, for comparisons)
#   VEXIL_WINE_WORK                         a scratch folder of this run
# A test that needs windows starts its own display and prefix (a wineserver started without a
# display cannot make windows later).
#
# Skips nothing: without Wine after setup, or when a DLL does not register, it fails.
#   scripts/test-windows.sh [NAME ...]   (default: every test)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
started=$SECONDS

bash scripts/setup-windows.sh --wine
for program in wine wineboot wineserver winepath; do
  command -v "$program" >/dev/null || { echo "test-windows: $program is missing after setup" >&2; exit 1; }
done
[ -x /usr/lib/wine/wine64 ] || { echo "test-windows: /usr/lib/wine/wine64 is missing after setup" >&2; exit 1; }

bash scripts/build-windows.sh

# The Linux program, for the tests that compare with it (scripts/test.sh has built it already).
native_bin="$root/build/bin"
if [ ! -x "$native_bin/vexil" ]; then
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "${VEXIL_JOBS:-4}" --target vexil_app >/dev/null
fi

work="$root/build-windows/wine-tests"
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Program arguments and file names reach Wine in the Unix locale's encoding: UTF-8 throughout.
export LC_ALL=C.UTF-8
export VEXIL_WINE_x86_64=/usr/lib/wine/wine64 VEXIL_WINE_i686=wine
# The tests use copies of the build's folders: what the DLL writes beside itself (Errlist.log)
# stays out of the folder a user copies.
for arch in x86_64 i686; do
  mkdir -p "$work/dll-$arch"
  cp "$root/build-windows/$arch"/* "$work/dll-$arch/"
done
export VEXIL_DLL_DIR_x86_64="$work/dll-x86_64" VEXIL_DLL_DIR_i686="$work/dll-i686"
export VEXIL_NATIVE_BIN="$native_bin" VEXIL_WINE_WORK="$work"
stop_prefix() { wineserver -k 2>/dev/null || true; }
trap stop_prefix EXIT

echo "test-windows: creating the Wine prefix" >&2
wineboot -i >/dev/null 2>&1
wineserver -w

wine_for() { local variable="VEXIL_WINE_$1"; echo "${!variable}"; }
dll_dir_for() { local variable="VEXIL_DLL_DIR_$1"; echo "${!variable}"; }

for arch in x86_64 i686; do
  dll="$(winepath -w "$(dll_dir_for "$arch")/vexil.dll")"
  if ! "$(wine_for "$arch")" regsvr32 /s "$dll" >/dev/null 2>&1; then
    echo "test-windows: regsvr32 ($arch) could not register $dll" >&2
    exit 1
  fi
done

wanted=("$@")
is_wanted() {
  [ ${#wanted[@]} -eq 0 ] && return 0
  local name
  for name in "${wanted[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

failures=0
passes=0
fail() { echo "FAIL $1" >&2; failures=$((failures + 1)); }
pass() { echo "ok   $1" >&2; passes=$((passes + 1)); }

for script in tests/windows/*.vbs; do
  name="$(basename "$script" .vbs)"
  expected="tests/windows/$name.expected"
  [ -f "$expected" ] || continue
  is_wanted "$name" || continue
  for arch in x86_64 i686; do
    output="$work/$name.$arch.out"
    status=0
    "$(wine_for "$arch")" cscript //nologo "$(winepath -w "$root/$script")" >"$output" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
      fail "$name ($arch): cscript exited with $status"
    elif ! tr -d '\r' <"$output" | diff -u "$expected" - >"$work/$name.$arch.diff"; then
      fail "$name ($arch): output differs from $expected"
      cat "$work/$name.$arch.diff" >&2
    else
      pass "$name ($arch)"
    fi
  done
done

for test in tests/windows/*.sh; do
  [ -e "$test" ] || continue
  name="$(basename "$test" .sh)"
  is_wanted "$name" || continue
  if bash "$test"; then pass "$name"; else fail "$name"; fi
done

echo "test-windows: $passes passed, $failures failed in $((SECONDS - started)) s" >&2
[ $failures -eq 0 ] && [ $passes -gt 0 ]
