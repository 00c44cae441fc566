#!/bin/bash
# The report selection dialog of vexil.dll under Wine, in a window on Xvfb: dialog_host.vbs
# (cscript) calls Init and dialog_driver.exe clicks the dialog as a user does; each case
# compares what the driver saw, what the host printed and the files saved into VEXIL_OUT.
#
#   tests/windows/dialog_tests.sh BUILD 64|32
#
# BUILD is the CMake build folder of that architecture (its tests/windows/dialog_driver.exe is
# the driver); vexil.dll and its templates come from $VEXIL_DLL_DIR_x86_64 or $VEXIL_DLL_DIR_i686
# when set (scripts/test-windows.sh sets them), else from the build's output folder. The prefix
# is made for these tests under Xvfb (a wineserver started without a display cannot make
# windows later), or $VEXIL_WINDOW_PREFIX when that is set.
set -euo pipefail

if [ $# -ne 2 ] || { [ "$2" != 64 ] && [ "$2" != 32 ]; }; then
  echo "usage: $0 BUILD 64|32" >&2
  exit 2
fi
if [ -z "${VEXIL_UNDER_XVFB:-}" ]; then
  VEXIL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi

build=$(cd "$1" && pwd)
arch=$2
if [ "$arch" = 64 ]; then dll_variable=VEXIL_DLL_DIR_x86_64; else dll_variable=VEXIL_DLL_DIR_i686; fi
dll_dir=${!dll_variable:-$(sed -n 's/^VEXIL_OUTPUT_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")}
dll_dir=$(cd "$dll_dir" && pwd)
# The DLL's test build, whose dialog takes --whole-project; the product DLL's last case shows
# that it does not.
test_dll=$build/tests/windows/test-dll/vexil.dll
driver_exe=$build/tests/windows/dialog_driver.exe
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${VEXIL_WINDOW_PREFIX:-$work/prefix}
# A new prefix links its Documents folder to the user's own when there is one: not here.
export HOME=$work/home
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

source "$tests_dir/dialog_support/window_prefix.sh"
prepare_window_prefix
if [ "$arch" = 64 ]; then wine_cmd=/usr/lib/wine/wine64; else wine_cmd=wine; fi

server_dir=$work/server
mkdir -p "$server_dir"
cp "$test_dll" "$dll_dir"/*.rep "$server_dir/"
cp "$driver_exe" "$server_dir/dialog_driver.exe"
cat "$tests_dir/host_classes.vbs" "$tests_dir/dialog_host.vbs" >"$server_dir/dialog_host.vbs"
"$wine_cmd" regsvr32 /s "$(winepath -w "$server_dir/vexil.dll")"

failures=0
# run_case NAME HOST_ARGUMENTS -- DRIVER_STEPS...: one Init with the driver playing the user.
# Leaves the outputs in $work/NAME/: host, driver, files (the saved files' names, in byte order).
run_case() {
  local name=$1 host_args=$2
  shift 3
  local dir=$work/$name
  mkdir -p "$dir/out"
  local out=$dir/out
  [ -n "${OUT_IN_CASE:-}" ] && out=$OUT_IN_CASE
  (
    cd "$server_dir"
    export VEXIL_OUT=$(winepath -w "$out") VEXIL_OPEN=${VEXIL_OPEN_IN_CASE:-0}
    [ -n "${OUT_IN_CASE:-}" ] && unset VEXIL_OUT
    timeout 120 "$wine_cmd" cscript //nologo dialog_host.vbs $host_args 2>/dev/null | tr -d '\r' >"$dir/host"
  ) &
  local host=$!
  if [ $# -gt 0 ]; then
    (cd "$server_dir" && timeout 120 "$wine_cmd" dialog_driver.exe --timeout 60 "$@" 2>"$dir/driver.err" |
      tr -d '\r' >"$dir/driver") || echo "driver failed: $(cat "$dir/driver.err")" >>"$dir/driver"
  else
    : >"$dir/driver"
  fi
  wait "$host" || echo "host failed" >>"$dir/host"
  (cd "$out" 2>/dev/null && LC_ALL=C ls -1) >"$dir/files" || true  # in byte order, whatever the locale
}

# expect NAME WHAT EXPECTED: the case's output WHAT (host, driver or files) is exactly EXPECTED.
expect() {
  if diff -u <(printf '%s' "$3") "$work/$1/$2" >"$work/diff"; then
    echo "ok - $1: $2"
  else
    echo "FAIL - $1: $2"
    cat "$work/diff"
    failures=$((failures + 1))
  fi
}

returned=$'returned\ndone\n'
# The documents are named after the host's project (dialog_host.vbs names it for every caption)
# and the report.
project="Dialog test project"
decoration=${project}综合单价分析表\(装饰工程\)
installation=${project}综合单价分析表\(安装工程\)
calculation=${project}综合单价计算表\(安装工程\)
summary=${project}工程量清单报价汇总表\(安装工程\)
state() {  # the driver's --state lines: four node states, then the merge box
  printf 'QDFX %s\nQDFX1 %s\nQDFX2 %s\nQDFXBJHZ %s\nchk_Union %s\n' "$@"
}

# The merge box follows the count of ticks made by real clicks on the check boxes.
run_case enabling_rule all -- --tick QDFX --state --tick QDFX1 --state --merge --state --tick QDFX --state --cancel
expect enabling_rule driver "$(state ticked clear clear clear 'disabled clear')
$(state ticked ticked clear clear 'enabled clear')
$(state ticked ticked clear clear 'enabled ticked')
$(state clear ticked clear clear 'disabled clear')
"
expect enabling_rule host "$returned"
expect enabling_rule files ""

# A click on a node's text reverses its tick and counts; a double click is two clicks; the
# space bar ticks the selected node as its check box would.
run_case text_clicks all -- --click-text QDFX2 --click-text QDFXBJHZ --state --click-text QDFX2 --state \
  --double-click-text QDFX --space QDFX1 --state --close
expect text_clicks driver "$(state clear clear ticked ticked 'enabled clear')
$(state clear clear clear ticked 'disabled clear')
$(state clear ticked clear ticked 'enabled clear')
"
expect text_clicks host "$returned"

# 全部选择 enables the merge box without ticking it; 取消选择 clears and disables it.
run_case all_and_clear all -- --all --state --merge --clear --state --cancel
expect all_and_clear driver "$(state ticked ticked ticked ticked 'enabled clear')
$(state clear clear clear clear 'disabled clear')
"

# Enter and Esc are bound to nothing: no report runs and the dialog stays up.
run_case unbound_keys all -- --tick QDFX1 --enter --escape --state --cancel
expect unbound_keys driver "$(state clear ticked clear clear 'disabled clear')
"
expect unbound_keys files ""

# OK with nothing ticked runs nothing and saves nothing.
run_case ok_with_nothing_ticked all -- --ok --cancel
expect ok_with_nothing_ticked files ""
expect ok_with_nothing_ticked host "$returned"

# Each OK saves what its reports left open under the report's title, never replacing a file.
run_case two_oks all -- --tick QDFX1 --ok --ok --cancel
expect two_oks files "$installation (2).docx
$installation.docx
"
expect two_oks driver ""

# One OK of every report: one document each; merged: one document for all.
run_case every_report all -- --all --ok-then-cancel
expect every_report files "$summary.docx
$installation.docx
$decoration.docx
$calculation.docx
"
run_case merged all -- --all --merge --ok-then-cancel
expect merged files "${project}合并打印.docx
"

# The reports' own message goes to a message box owned by the dialog; nothing is saved.
run_case empty_selection none -- --tick QDFX --ok --cancel
expect empty_selection driver "message: Vexil: 请在主界面的分部分项中选择要打印的清单!
"
expect empty_selection files ""

# The whole-project analysis, asked of the dialog while Init holds the project.
run_case whole_project all -- --whole-project --cancel
expect whole_project files "${project}工程综合单价分析表.docx
"

# The product DLL's dialog answers no message another process can post.
cp "$dll_dir/vexil.dll" "$server_dir/vexil.dll"
run_case product_ignores_whole_project_message all -- --whole-project --cancel
expect product_ignores_whole_project_message files ""
cp "$test_dll" "$server_dir/vexil.dll"

# Without a program for .docx (as in this prefix), one message box says where the files are.
VEXIL_OPEN_IN_CASE=1 run_case no_docx_program all -- --tick QDFX1 --tick QDFX2 --ok --cancel
expect no_docx_program driver "message: Vexil: 报表文档已保存在文件夹 $(winepath -w "$work/no_docx_program/out") 中，但无法打开（没有与 .docx 关联的程序）。
"

# A generator the host calls directly, with no dialog: its document is saved all the same, named
# by the report alone, since no Init has given the project.
run_case host_call "none ExportQDFX2" --
expect host_call files "综合单价分析表(安装工程).docx
"
expect host_call host "$returned"

# Without VEXIL_OUT the documents go to Documents\Vexil, made when missing.
documents=$WINEPREFIX/drive_c/users/${USER:-$(whoami)}/Documents/Vexil
if [ ! -e "$documents" ]; then
  OUT_IN_CASE=$documents run_case documents_folder all -- --tick QDFX1 --ok --cancel
  expect documents_folder files "$installation.docx
"
fi

"$wine_cmd" regsvr32 /s /u "$(winepath -w "$server_dir/vexil.dll")"
[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
