#!/bin/bash
# Every COM test under Wine for one architecture's build folder (which holds vexil_com_test.dll
# and com_client.exe):  tests/windows/com_tests.sh BUILD_DIR 64|32
set -uo pipefail
dir=$(dirname "$0")
status=0
for test in com_registration com_typelib com_unload com_host com_errors; do
  bash "$dir/$test.sh" "$@" || status=1
done
exit $status
