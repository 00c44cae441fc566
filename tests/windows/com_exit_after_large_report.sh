#!/bin/bash
# A host ends at once after a report large enough for its finished pages to be sealed (deflated
# on the pool's threads while the report is written): no thread of the server is left waiting
# when the script host unloads it and the process ends. The decoration analysis of 115 bill
# items of the generated estimate was the smallest that hung a host for good when pool threads
# outlived the report; 120 keeps a margin. The same after CoFreeUnusedLibraries, from a compiled
# host.
source "$(dirname "$0")/com_support/wine_test_env.sh"
: "${VEXIL_NATIVE_BIN:?the Linux build of vexil}"
with_templates
run_wine regsvr32 /s "$server"
"$VEXIL_NATIVE_BIN/vexil" sample --bills 120 --seed 7 >"$work/large.json"
mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$work/large.json" | cut -f1)
python3 "$tests_dir/host_from_estimate.py" "$work/large.json" "$work/large.vbs" --select "${keys[@]}"
cat "$work/large.vbs" "$tests_dir/same_bytes_host.vbs" >"$work/host.vbs"
started=$SECONDS
VEXIL_TEST_REPORTS=QDFX timeout 30 "$wine_cmd" cscript //nologo "$(winepath -w "$work/host.vbs")" 2>/dev/null |
  tr -d '\r' >"$work/out" || echo "the host had not ended after 30 s" >>"$work/out"
printf 'init\ninit returned\ndone\n' >"$work/expected"
expect "the host ends after a large report ($arch-bit, $((SECONDS - started)) s)" "$work/expected" "$work/out"
# A compiled host of as large a project (compiled_host.cpp), every object released, finds the
# server willing to be unloaded (no thread of it left), has CoFreeUnusedLibrariesEx unload it
# and ends. (Wine 8 keeps the DLL mapped after that call, with or without a report run, so
# the unload itself is not seen here.)
cp "$build_dir/compiled_host.exe" "$server_dir/"
started=$SECONDS
VEXIL_TEST_REPORTS=QDFX timeout 30 "$wine_cmd" "$(winepath -w "$server_dir/compiled_host.exe")" large 150 2>/dev/null |
  tr -d '\r' >"$work/compiled" || echo "the compiled host had not ended after 30 s" >>"$work/compiled"
printf 'Init: 0x00000000\nDllCanUnloadNow: S_OK\nCoFreeUnusedLibraries returned\ndone\n' >"$work/expected"
expect "the compiled host ends after a large report and CoFreeUnusedLibraries ($arch-bit, $((SECONDS - started)) s)" \
  "$work/expected" "$work/compiled"
run_wine regsvr32 /s /u "$server"
finish
