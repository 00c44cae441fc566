# Shared setup of the COM tests under Wine; sourced by tests/windows/com_*.sh.
#
#   com_*.sh BUILD_DIR 64|32
#
# BUILD_DIR holds the test server vexil_com_test.dll and com_client.exe of that architecture.
# Each test copies them into a folder of its own (Errlist.log is written beside the server)
# and runs in a fresh Wine prefix, or in $VEXIL_WINEPREFIX when that is set (faster, shared).
set -euo pipefail

if [ $# -ne 2 ] || { [ "$2" != 64 ] && [ "$2" != 32 ]; }; then
  echo "usage: $0 BUILD_DIR 64|32" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
arch=$2
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'if [ -z "${VEXIL_WINEPREFIX:-}" ]; then WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; fi; rm -rf "$work"' EXIT

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ -n "${VEXIL_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$VEXIL_WINEPREFIX
else
  export WINEPREFIX=$work/prefix
fi
[ -d "$WINEPREFIX/drive_c" ] || { wineboot -i >/dev/null 2>&1 && wineserver -w; }

if [ "$arch" = 64 ]; then wine_cmd=/usr/lib/wine/wine64; else wine_cmd=wine; fi
run_wine() { "$wine_cmd" "$@" 2>/dev/null | tr -d '\r'; }

server_dir=$work/server
mkdir -p "$server_dir"
cp "$build_dir/vexil_com_test.dll" "$build_dir/com_client.exe" "$server_dir/"
server=$(winepath -w "$server_dir/vexil_com_test.dll")

# with_templates: the four report templates beside the server, as beside vexil.dll (from the
# folder of that architecture's vexil.dll), for the tests whose reports write documents.
with_templates() {
  local dlls
  if [ "$arch" = 64 ]; then dlls=${VEXIL_DLL_DIR_x86_64:-$tests_dir/../../build-windows/x86_64}
  else dlls=${VEXIL_DLL_DIR_i686:-$tests_dir/../../build-windows/i686}; fi
  cp "$dlls"/*.rep "$server_dir/"
}

# host_script NAME.vbs: the Windows path of that test script appended to the shared host classes
# (cscript has no include).
host_script() {
  cat "$tests_dir/host_classes.vbs" "$tests_dir/$1" >"$work/$1"
  winepath -w "$work/$1"
}

source "$tests_dir/test_checks.sh"
