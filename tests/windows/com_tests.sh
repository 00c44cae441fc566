#!/bin/bash
# Every COM test under Wine for one architecture's build folder (which holds vexil_com_test.dll
# and com_client.exe):  tests/windows/com_tests.sh BUILD_DIR 64|32
#
# The tests share one headless prefix of their own: the test server has vexil.dll's class and
# library identifiers, so registering it where vexil.dll is registered would replace those keys,
# and the registration round trip must see only its own.
set -uo pipefail
dir=$(dirname "$0")
prefix=$(mktemp -d)
export VEXIL_WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1 && WINEPREFIX=$prefix wineserver -w
status=0
for test in com_registration com_typelib com_unload com_host com_errors com_exit_after_large_report com_jscript_plain_properties com_engine_exceptions com_compiled_host_errors; do
  bash "$dir/$test.sh" "$@" || status=1
done
exit $status
