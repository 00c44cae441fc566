#!/bin/bash
# C++ exceptions thrown inside the engine during a report never cross the COM boundary: each
# kind (the test server's VEXIL_TEST_FAULTS, thrown at the engine's 20th call of a run of the
# decoration analysis) reaches the host as an error with a number and a description naming what
# was thrown, the host goes on, the next run works, and each fault has its line in Errlist.log.
source "$(dirname "$0")/com_support/wine_test_env.sh"
with_templates
run_wine regsvr32 /s "$server"
script=$(host_script com_engine_exceptions.vbs)
kinds=length_error,out_of_range,runtime_error,logic_error,invalid_argument,bad_alloc,int,foreign
VEXIL_TEST_REPORTS=QDFX VEXIL_TEST_FAULTS=$kinds VEXIL_TEST_FAULT_CALL=20 \
  run_wine cscript //nologo "$script" 9 >"$work/out"
expect "every engine exception reaches the host as an error ($arch-bit)" "$tests_dir/com_engine_exceptions.expected" \
  "$work/out"
sed -E 's/^"Vexil\.Ver:1\.0\.0 .* (clsVexil\.)/"Vexil.Ver:1.0.0 DATE TIME \1/' "$server_dir/Errlist.log" | tr -d '\r' >"$work/log" ||
  : >"$work/log"
expect "each engine exception has its line in Errlist.log ($arch-bit)" "$tests_dir/com_engine_exceptions_log.expected" \
  "$work/log"
run_wine regsvr32 /s /u "$server"
finish
