#!/bin/bash
# A VBScript host's project read through the host adapters: every value the test server's
# dump prints comes from the script's objects; Init passed by reference and by value.
source "$(dirname "$0")/com_support/wine_test_env.sh"
run_wine regsvr32 /s "$server"
script=$(host_script com_host.vbs)
for form in byref byvalue; do
  VEXIL_TEST_DUMP=$work/dump-$form run_wine cscript //nologo "$script" "$form" >"$work/out-$form"
  expect "script output, Init $form ($arch-bit)" "$tests_dir/com_host.expected" "$work/out-$form"
  tr -d '\r' <"$work/dump-$form" >"$work/read-$form" 2>/dev/null || : >"$work/read-$form"
  expect "project read through the adapters, Init $form" "$tests_dir/com_host_dump.expected" "$work/read-$form"
done
run_wine regsvr32 /s /u "$server"
finish
