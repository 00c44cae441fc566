#!/usr/bin/env bash
# A bookmark object held through Vexil.Word.Application while a template's story is pasted 420
# times into a document (past the 8 MiB after which the engine seals finished pages) still
# answers its End and Start, and the script host ends whether the documents were closed or
# left open, for one architecture (scripts/test-windows.sh runs it for both):
#
#   held_bookmark_tests.sh BUILD_DIR 64|32
#
# Runs in the runner's prefix, where both DLLs are registered; needs no display.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
[ $# -eq 2 ] && { [ "$2" = 64 ] || [ "$2" = 32 ]; } || { echo "usage: $0 BUILD_DIR 64|32" >&2; exit 2; }
if [ "$2" = 64 ]; then arch=x86_64; else arch=i686; fi
work="$VEXIL_WINE_WORK/held_bookmark.$arch"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$VEXIL_WINEPREFIX"

wine_variable="VEXIL_WINE_$arch"
dll_variable="VEXIL_DLL_DIR_$arch"
wine="${!wine_variable}"
# report.rep's story is about 26 KB of XML: 420 pastes put about 11 MB into the document.
template="$(winepath -w "${!dll_variable}/report.rep")"
failures=0
# Run with a time limit: a process that cannot end shows as a failure, not as a test that never
# ends. Left open, the documents (whose pages were sealed on a pool of threads) go with the
# process, which must still end: it hung at its exit when the pool's threads were joined there.
for mode in closed open; do
  extra=()
  [ $mode = open ] && extra=(open)
  status=0
  timeout 120 "$wine" cscript //nologo "$(winepath -w "$here/held_bookmark.vbs")" "$template" 420 "${extra[@]}" \
    2>/dev/null | tr -d '\r' >"$work/out.$mode" || status=$?
  if [ $status -eq 0 ] && diff -u "$here/held_bookmark.expected" "$work/out.$mode"; then
    echo "ok - a bookmark held across 420 pastes answers its positions, documents $mode at the end ($arch)"
  else
    echo "FAIL - a bookmark held across 420 pastes answers its positions, documents $mode at the end ($arch; status $status)"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
