#!/usr/bin/env bash
# The bill walk's trapped errors go to Errlist.log in the folder of vexil.dll itself, not the
# host's (cscript.exe lies in system32): a project whose two bill items have keys differing only
# in case gives one record per run of the installation analysis (which walks the whole tree), in
# double quotes, ended by CR LF, appended run after run. Run by scripts/test-windows.sh.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$VEXIL_WINE_WORK/error_log"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
source "$here/dialog_session.sh" "$0" "$@"

# The user's short date and time formats of the prefix's locale (en-US under LC_ALL=C.UTF-8).
date_time='[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)'
record="^\"Vexil\\.Ver:1\\.0\\.0 $date_time clsVexil\\.CollectBills\\(\\) Err\\(457\\):This key is already associated with an element of this collection\"\$"

python3 "$here/host_from_estimate.py" "$here/fixtures/duplicate-keys.json" "$work/host.vbs"
cat "$work/host.vbs" "$here/same_bytes_host.vbs" >"$work/duplicate-keys.vbs"

status=0
for arch in x86_64 i686; do
  component="$work/$arch/报表组件"
  log="$component/Errlist.log"
  if ! install_component "$arch" "$component" ||
    ! dialog_session "$arch" "$work/duplicate-keys.vbs" "$work/$arch.out" --tick QDFX1 --ok --ok --cancel; then
    status=1
    continue
  fi
  if [ ! -f "$log" ]; then
    echo "$arch: no Errlist.log beside the DLL" >&2
    find "$WINEPREFIX/drive_c" -name Errlist.log >&2
    status=1
    continue
  fi
  if [ "$(grep -c $'\r$' "$log")" -ne 2 ] || [ "$(wc -l <"$log")" -ne 2 ]; then
    echo "$arch: Errlist.log should hold two CR LF lines, one per run:" >&2
    od -c "$log" | head -n 20 >&2
    status=1
  fi
  while IFS= read -r line; do
    if ! [[ "${line%$'\r'}" =~ $record ]]; then
      echo "$arch: unexpected record: $line" >&2
      status=1
    fi
  done <"$log"
  if find "$WINEPREFIX/drive_c" -name Errlist.log | grep -q .; then
    echo "$arch: an Errlist.log was written outside the DLL's folder:" >&2
    find "$WINEPREFIX/drive_c" -name Errlist.log >&2
    status=1
  fi
done
exit $status
