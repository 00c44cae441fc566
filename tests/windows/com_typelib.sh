#!/bin/bash
# The type library as a client sees it: identifiers, interface flags, members in vtable order with
# their dispatch ids and parameters, and the ids GetIDsOfNames gives on live objects.
source "$(dirname "$0")/com_support/wine_test_env.sh"
run_wine regsvr32 /s "$server"
run_wine "$server_dir/com_client.exe" typelib "$server" >"$work/actual"
expect "type library and dispatch ids ($arch-bit)" "$tests_dir/com_typelib.expected" "$work/actual"
run_wine regsvr32 /s /u "$server"
finish
