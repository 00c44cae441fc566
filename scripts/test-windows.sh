#!/usr/bin/env bash
# The Windows tests, under Wine: builds vexil.dll for both architectures (scripts/build-windows.sh,
# cached), creates a fresh Wine prefix without a display, registers both DLLs there with the
# matching regsvr32 and runs the tests of tests/windows/ with Wine's own script host:
#
#   com_tests.sh DIR 64|32    the COM layer's tests, once per architecture; DIR is the folder of
#                             that architecture's vexil_com_test.dll and com_client.exe
#   other *_tests.sh BUILD 64|32   once per architecture; BUILD is its CMake build folder
#   host_generator.sh, same_bytes.sh, error_log.sh, user_locale.sh, user_templates.sh   by environment:
#
#   WINEPREFIX VEXIL_WINEPREFIX WINEDEBUG WINEDLLOVERRIDES   the headless prefix (DISPLAY unset)
#   VEXIL_WINE_x86_64 VEXIL_WINE_i686       how to start a program of that architecture
#   VEXIL_DLL_DIR_x86_64 VEXIL_DLL_DIR_i686 the folders of the registered DLLs (Unix paths;
#                                           copies of build-windows/<arch>/)
#   VEXIL_TEST_DLL_DIR_x86_64 VEXIL_TEST_DLL_DIR_i686   the same with the DLL's test build
#                                           (build-<arch>/tests/windows/test-dll/vexil.dll)
#   VEXIL_NATIVE_BIN                        the Linux build's bin/ (vexil, for comparisons)
#   VEXIL_WINE_WORK                         a scratch folder of this run, removed at its end
#                                           (VEXIL_KEEP_WINE_PREFIXES=1 keeps it)
# A test that needs windows makes its own prefix in a virtual display (dialog_session.sh): a
# wineserver started without a display cannot make windows later. cscript prints nothing and
# exits 0 on a script error, so every script ends on a marker line that the tests compare.
#
# Skips nothing: without Wine after setup, when a DLL does not register or a test's programs
# are missing, it fails.
#   scripts/test-windows.sh [NAME ...]   (default: every test; NAME without .sh)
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

# The Linux program, for the tests that compare with it, brought up to date with the sources
# (after scripts/test.sh's build there is nothing left to do).
native_bin="$root/build/bin"
source scripts/lib/main-build.sh
[ -f build/build.ninja ] || configure_main_build build
cmake --build build -j "${VEXIL_JOBS:-4}" --target vexil_product >/dev/null

work="$root/build-windows/wine-tests"
rm -rf "$work"
mkdir -p "$work/tmp"
# Wine keeps its server's folder in TMPDIR and leaves it there; so do the tests' own prefixes.
export TMPDIR="$work/tmp"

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
# The test build of vexil.dll (the dialog's whole-project hook), with the product's templates.
for arch in x86_64 i686; do
  mkdir -p "$work/test-dll-$arch"
  cp "$root/build-windows/$arch"/* "$work/test-dll-$arch/"
  cp "$root/build-windows/build-$arch/tests/windows/test-dll/vexil.dll" "$work/test-dll-$arch/"
done
export VEXIL_TEST_DLL_DIR_x86_64="$work/test-dll-x86_64" VEXIL_TEST_DLL_DIR_i686="$work/test-dll-i686"
export VEXIL_NATIVE_BIN="$native_bin" VEXIL_WINE_WORK="$work"
# The run's prefixes (about 1.3 GB each) go with it, unless VEXIL_KEEP_WINE_PREFIXES=1 keeps them.
stop_prefix() {
  wineserver -k 2>/dev/null || true
  if [ "${VEXIL_KEEP_WINE_PREFIXES:-0}" = 1 ]; then
    echo "test-windows: the prefixes and logs are kept in $work" >&2
  else
    wineserver -w 2>/dev/null || true
    rm -rf "$work"
  fi
}
trap stop_prefix EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

echo "test-windows: creating the Wine prefix in $WINEPREFIX" >&2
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
# Each line gives the test's own seconds, for seeing where the time goes.
test_started=$SECONDS
fail() { echo "FAIL $1 ($((SECONDS - test_started)) s)" >&2; failures=$((failures + 1)); }
pass() { echo "ok   $1 ($((SECONDS - test_started)) s)" >&2; passes=$((passes + 1)); }
bits_of() { [ "$1" = x86_64 ] && echo 64 || echo 32; }

# The folder of an architecture's COM test programs, wherever its build puts them.
com_test_dir() {
  local found
  found="$(find "$root/build-windows/build-$1" "$root/build-windows/$1" -name vexil_com_test.dll -print -quit 2>/dev/null)"
  [ -n "$found" ] && dirname "$found"
}

export VEXIL_WINEPREFIX="$WINEPREFIX"
for group in tests/windows/*_tests.sh; do
  [ -e "$group" ] || continue
  name="$(basename "$group" .sh)"
  is_wanted "$name" || continue
  for arch in x86_64 i686; do
    if [ "$name" = com_tests ]; then
      dir="$(com_test_dir "$arch")" || { fail "$name ($arch): no vexil_com_test.dll was built"; continue; }
    else
      dir="$root/build-windows/build-$arch"
    fi
    test_started=$SECONDS
    echo "test-windows: running $name ($arch)" >&2
    if bash "$group" "$dir" "$(bits_of "$arch")" >"$work/$name.$arch.log" 2>&1; then
      pass "$name ($arch)"
    else
      fail "$name ($arch)"
      cat "$work/$name.$arch.log" >&2
    fi
  done
done

for name in host_generator same_bytes error_log user_locale user_templates; do
  is_wanted "$name" || continue
  test_started=$SECONDS
  echo "test-windows: running $name" >&2
  if bash "tests/windows/$name.sh" >"$work/$name.log" 2>&1; then
    pass "$name"
  else
    fail "$name"
    cat "$work/$name.log" >&2
  fi
done

echo "test-windows: $passes passed, $failures failed in $((SECONDS - started)) s" >&2
[ $failures -eq 0 ] && [ $passes -gt 0 ]
