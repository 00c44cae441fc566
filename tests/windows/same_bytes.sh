#!/usr/bin/env bash
# vexil.dll under Wine saves the same bytes as `vexil export` on Linux, for the same estimate and
# the same chosen bill items: each report of the catalog on its own, all four merged, and the
# whole-project analysis; for the sample estimate and a generated one; on both architectures.
#
# A VBScript host (host_from_estimate.py + same_bytes_host.vbs) run by Wine's cscript creates
# Vexil.clsVexil and calls Init, and so does the same host in JScript (same_bytes_host.js),
# whose objects' data members are plain properties that refuse a method call; the report
# dialog then appears, in a virtual display, and dialog_driver.exe (built with the DLL) plays
# its user: one report ticked and OK, for each report, then all four with the merge box, then
# the whole-project analysis as a host calling it during Init (the DLL's test build, whose
# dialog takes that request), then Cancel. The component saves each run's documents into
# %VEXIL_OUT%, as the program names them. Run by scripts/test-windows.sh.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$VEXIL_WINE_WORK/same_bytes"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
source "$here/dialog_session.sh" "$0" "$@"
# One document date for both sides (Wine hands the variable on to the DLL's process); otherwise
# each document carries the time of its save.
export SOURCE_DATE_EPOCH=1767225600

reports=(QDFX QDFX1 QDFX2 QDFXBJHZ)
driver_steps=()
for key in "${reports[@]}"; do driver_steps+=(--clear --tick "$key" --ok); done
driver_steps+=(--all --merge --ok --whole-project --cancel)

# The Linux program's documents for the same runs, in one folder as the DLL saves them.
linux_documents() {
  local estimate="$1" out="$2"
  shift 2
  local select=(--select "$@")
  mkdir -p "$out"
  for key in "${reports[@]}"; do
    "$VEXIL_NATIVE_BIN/vexil" export "$estimate" --report "$key" "${select[@]}" --out "$out" >/dev/null
  done
  local all=()
  for key in "${reports[@]}"; do all+=(--report "$key"); done
  "$VEXIL_NATIVE_BIN/vexil" export "$estimate" "${all[@]}" --merge "${select[@]}" --out "$out" >/dev/null
  # The whole-project analysis takes every bill item of the project: no selection is given.
  "$VEXIL_NATIVE_BIN/vexil" export "$estimate" --whole-project --out "$out" >/dev/null
}

status=0
"$VEXIL_NATIVE_BIN/vexil" sample --bills 30 --seed 7 >"$work/generated.json"
for estimate in "$root/examples/sample-estimate.json" "$work/generated.json"; do
  name="$(basename "$estimate" .json)"
  mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
  python3 "$here/host_from_estimate.py" "$estimate" "$work/$name.host.vbs" --select "${keys[@]}"
  cat "$work/$name.host.vbs" "$here/same_bytes_host.vbs" >"$work/$name.vbs"
  # The same host in JScript, whose data members are plain properties.
  python3 "$here/host_from_estimate.py" "$estimate" "$work/$name.host.js" --select "${keys[@]}"
  cat "$work/$name.host.js" "$here/same_bytes_host.js" >"$work/$name.js"
  linux_documents "$estimate" "$work/$name.linux" "${keys[@]}"
  expected_count="$(find "$work/$name.linux" -type f | wc -l)"
  if [ "$expected_count" -ne 6 ]; then
    echo "$name: vexil export saved $expected_count documents, not 6" >&2
    status=1
    continue
  fi
  for arch in x86_64 i686; do
    # In a folder of a Chinese name: every path the component forms from its own folder must
    # survive it (the quotation summary's template has a Chinese name too).
    if ! install_component "$arch" "$work/$arch/报表组件" test; then
      status=1
      continue
    fi
    for host in vbs js; do
      out="$work/$name.$arch.$host"
      if ! dialog_session "$arch" "$work/$name.$host" "$out" "${driver_steps[@]}"; then
        status=1
        continue
      fi
      if ! diff -r "$work/$name.linux" "$out" >"$out.diff" 2>&1; then
        echo "$name ($arch, the .$host host): the DLL's documents differ from vexil export's:" >&2
        cat "$out.diff" >&2
        status=1
      fi
    done
  done
done
exit $status
