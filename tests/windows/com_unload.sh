#!/bin/bash
# DllCanUnloadNow answers S_OK only once the last factory, lock and instance are gone.
source "$(dirname "$0")/com_support/wine_test_env.sh"
run_wine "$server_dir/com_client.exe" unload "$server" >"$work/actual"
expect "unload only when idle ($arch-bit)" "$tests_dir/com_unload.expected" "$work/actual"
finish
