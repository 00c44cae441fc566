#!/usr/bin/env bash
# The VBScript host that host_from_estimate.py writes holds exactly what the estimate reader
# reads: for the sample estimate and a generated one, host_dump.vbs walks the host under both
# script hosts and its lines must equal those estimate_dump.py derives from the file (texts
# character for character, numbers as exact binary fractions). Run by scripts/test-windows.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$VEXIL_WINE_WORK/host_generator"
mkdir -p "$work"

"$VEXIL_NATIVE_BIN/vexil" sample --bills 30 --seed 7 >"$work/generated.json"
estimates=("$root/examples/sample-estimate.json" "$work/generated.json")

status=0
for estimate in "${estimates[@]}"; do
  name="$(basename "$estimate" .json)"
  mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
  # Every bill, in reverse: the selection keeps the order it is given in.
  mapfile -t chosen < <(printf '%s\n' "${keys[@]}" | tac)
  python3 "$here/host_from_estimate.py" "$estimate" "$work/$name.host.vbs" --select "${chosen[@]}"
  cat "$work/$name.host.vbs" "$here/host_dump.vbs" >"$work/$name.vbs"
  python3 "$here/estimate_dump.py" "$estimate" --select "${chosen[@]}" >"$work/$name.expected"
  for arch in x86_64 i686; do
    wine_variable="VEXIL_WINE_$arch"
    dump="$work/$name.$arch.dump"
    rm -f "$dump"
    output="$("${!wine_variable}" cscript //nologo "$(winepath -w "$work/$name.vbs")" "$(winepath -w "$dump")" 2>&1 | tr -d '\r')"
    if [ "$output" != "dump written" ] || [ ! -f "$dump" ]; then
      echo "$name ($arch): the host script failed: $output" >&2
      status=1
      continue
    fi
    python3 -c 'import sys; sys.stdout.write(open(sys.argv[1], "rb").read().decode("utf-16").replace("\r\n", "\n"))' \
      "$dump" >"$dump.txt"
    if ! diff -u "$work/$name.expected" "$dump.txt" >"$dump.diff"; then
      echo "$name ($arch): the host differs from the estimate:" >&2
      head -n 20 "$dump.diff" >&2
      status=1
    fi
  done
done
exit $status
