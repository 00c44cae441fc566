#!/bin/bash
# Takes docs/report-dialog-windows.png: the report dialog of vexil.dll under Wine on Xvfb, with the
# first report ticked by its check box and the third by a click on its text (as the Qt view's
# picture docs/report-dialog.png shows it).
#
#   tests/windows/dialog_screenshot.sh DLL_DIR DRIVER [OUTPUT]
#
# DLL_DIR holds the x86-64 vexil.dll and its templates, DRIVER its dialog_driver.exe.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 DLL_DIR DRIVER [OUTPUT]" >&2
  exit 2
fi
if [ -z "${VEXIL_UNDER_XVFB:-}" ]; then
  VEXIL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=$(realpath -m "${3:-$tests_dir/../../docs/report-dialog-windows.png}")
dll_dir=$(cd "$1" && pwd)
driver_exe=$(realpath "$2")
work=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$work/prefix
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
source "$tests_dir/dialog_support/window_prefix.sh"
prepare_window_prefix
wine64=/usr/lib/wine/wine64

cp "$dll_dir"/vexil.dll "$dll_dir"/*.rep "$driver_exe" "$work/"
cat "$tests_dir/host_classes.vbs" "$tests_dir/dialog_host.vbs" >"$work/dialog_host.vbs"
cd "$work"
"$wine64" regsvr32 /s "$(winepath -w "$work/vexil.dll")"
VEXIL_OUT=$(winepath -w "$work/out") VEXIL_OPEN=0 "$wine64" cscript //nologo dialog_host.vbs all >/dev/null 2>&1 &
host=$!
"$wine64" dialog_driver.exe --tick QDFX --click-text QDFX2 >/dev/null
sleep 1  # the tree repaints after the driver's last click
window=$(xdotool search --name '请选择要打印的报表' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
"$wine64" dialog_driver.exe --cancel >/dev/null
wait "$host"
echo "wrote $output (${WIDTH}x${HEIGHT})" >&2
