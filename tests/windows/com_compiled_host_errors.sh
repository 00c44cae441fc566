#!/bin/bash
# A host's own error text reaches Errlist.log: compiled_host.exe raises from a bill item's Key
# as a compiled host does (DISP_E_EXCEPTION, EXCEPINFO with number 1234 and its description),
# and the bill walk of the installation analysis logs that number with that description. Wine's
# script engines fill no EXCEPINFO, so com_errors.sh's script host can show the number only.
source "$(dirname "$0")/com_support/wine_test_env.sh"
with_templates
cp "$build_dir/compiled_host.exe" "$server_dir/"
run_wine regsvr32 /s "$server"
VEXIL_TEST_REPORTS=QDFX1 run_wine "$(winepath -w "$server_dir/compiled_host.exe")" errors >"$work/out"
printf 'Init: 0x00000000\ndone\n' >"$work/expected"
expect "the compiled host's Init returns ($arch-bit)" "$work/expected" "$work/out"
sed -E 's/^"Vexil\.Ver:1\.0\.0 .* (clsVexil\.)/"Vexil.Ver:1.0.0 DATE TIME \1/' "$server_dir/Errlist.log" | tr -d '\r' >"$work/log" ||
  : >"$work/log"
expect "the compiled host's error text in Errlist.log ($arch-bit)" "$tests_dir/com_compiled_host_log.expected" "$work/log"
run_wine regsvr32 /s /u "$server"
finish
