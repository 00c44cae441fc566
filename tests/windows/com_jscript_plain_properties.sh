#!/bin/bash
# A JScript host whose data members are plain properties (Wine's JScript refuses to call them
# as methods, with E_FAIL) is read as fully as the same host in VBScript: the project and the
# selection the adapters read from the two hosts of the sample estimate are the same, and
# nothing of it failed to be read.
source "$(dirname "$0")/com_support/wine_test_env.sh"
: "${VEXIL_NATIVE_BIN:?the Linux build of vexil}"
run_wine regsvr32 /s "$server"
estimate="$tests_dir/../../examples/sample-estimate.json"
mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
printf 'init\ninit returned\ndone\n' >"$work/ran"
for host in vbs js; do
  python3 "$tests_dir/host_from_estimate.py" "$estimate" "$work/sample.$host" --select "${keys[@]}"
  cat "$work/sample.$host" "$tests_dir/same_bytes_host.$host" >"$work/host.$host"
  VEXIL_TEST_DUMP="$(winepath -w "$work/$host.dump")" run_wine cscript //nologo "$(winepath -w "$work/host.$host")" \
    >"$work/$host.out"
  expect "the .$host host runs to its end ($arch-bit)" "$work/ran" "$work/$host.out"
  tr -d '\r' <"$work/$host.dump" >"$work/$host.txt" 2>/dev/null || : >"$work/$host.txt"
done
grep -o 'Err([^)]*)[^ ]*' "$work/js.txt" | sort | uniq -c >"$work/js.errors" || true
expect "nothing of the JScript host failed to be read ($arch-bit)" /dev/null "$work/js.errors"
expect "the JScript host reads as the VBScript host ($arch-bit)" "$work/vbs.txt" "$work/js.txt"
run_wine regsvr32 /s /u "$server"
finish
