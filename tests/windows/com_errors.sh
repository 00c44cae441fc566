#!/bin/bash
# Errors both ways: a host method's Err.Raise reaches Errlist.log with its number; the
# component's errors reach the script's Err with the runtime's numbers. Wine's VBScript hands
# over no description of its own (no EXCEPINFO), so the record carries the standard text of the
# number; com_compiled_host_errors.sh shows a host's own text reaching the log.
source "$(dirname "$0")/com_support/wine_test_env.sh"
run_wine regsvr32 /s "$server"
script=$(host_script com_errors.vbs)
VEXIL_TEST_REPORTS=QDFX1 run_wine cscript //nologo "$script" >"$work/out"
expect "errors as the script sees them ($arch-bit)" "$tests_dir/com_errors.expected" "$work/out"
# Date and time follow the user's locale: compared without them.
sed -E 's/^"Vexil\.Ver:1\.0\.0 .* (clsVexil\.)/"Vexil.Ver:1.0.0 DATE TIME \1/' "$server_dir/Errlist.log" | tr -d '\r' >"$work/log" ||
  : >"$work/log"
expect "host errors in Errlist.log with their numbers" "$tests_dir/com_errors_log.expected" "$work/log"
run_wine regsvr32 /s /u "$server"
finish
