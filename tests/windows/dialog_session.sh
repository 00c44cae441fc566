# Sourced by the Wine tests that use the report dialog: a prefix of their own in a virtual
# display, and one host session with the dialog driven by dialog_driver.exe (built with the DLL).
#
#   source dialog_session.sh "$0" "$@"       re-runs the caller under xvfb-run when no display
#                                            is set, then makes the prefix $work/prefix
#   install_component ARCH FOLDER [test]     copies the DLL and its templates into FOLDER and
#                                            registers that copy; with `test`, the DLL's test
#                                            build (whose dialog takes --whole-project)
#   dialog_session ARCH SCRIPT OUT STEP...   runs the host SCRIPT with cscript, documents saved
#                                            into OUT (VEXIL_OUT), while dialog_driver.exe plays
#                                            STEP...; fails unless the host printed
#                                            "init", "init returned", "done" and every step ran
# Needs `work` set (a scratch folder of the caller's own) and the runner's environment.

# Windows need a display from the first Wine process of their prefix on.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$@"
fi

dialog_session_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="$work/prefix"
stop_prefix() { wineserver -k 2>/dev/null || true; }
trap stop_prefix EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

install_component() {
  local arch="$1" folder="$2" build="${3:-product}"
  local wine_variable="VEXIL_WINE_$arch" dll_variable="VEXIL_DLL_DIR_$arch"
  [ "$build" = test ] && dll_variable="VEXIL_TEST_DLL_DIR_$arch"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "${!dll_variable}"/* "$folder/"
  if ! "${!wine_variable}" regsvr32 /s "$(winepath -w "$folder/vexil.dll")" >/dev/null 2>&1; then
    echo "$arch: regsvr32 could not register $folder/vexil.dll" >&2
    return 1
  fi
}

dialog_session() {
  local arch="$1" script="$2" out="$3"
  shift 3
  local wine_variable="VEXIL_WINE_$arch"
  local wine="${!wine_variable}"
  local driver="$dialog_session_root/build-windows/build-$arch/tests/windows/dialog_driver.exe"
  mkdir -p "$out"
  VEXIL_OUT="$(winepath -w "$out")" VEXIL_OPEN=0 \
    timeout 600 "$wine" cscript //nologo "$(winepath -w "$script")" >"$out.host" 2>&1 &
  local host=$!
  local status=0
  timeout 600 "$wine" "$(winepath -w "$driver")" --timeout 60 "$@" >"$out.driver" 2>&1 || status=$?
  wait "$host" || status=$?
  if [ "$(tr -d '\r' <"$out.host")" != $'init\ninit returned\ndone' ]; then
    echo "$arch: the host did not run to its end:" >&2
    cat "$out.host" "$out.driver" >&2
    return 1
  fi
  if [ $status -ne 0 ]; then
    echo "$arch: the dialog driver failed ($status):" >&2
    cat "$out.driver" >&2
    return 1
  fi
}
