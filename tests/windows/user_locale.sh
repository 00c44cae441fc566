#!/usr/bin/env bash
# vexil.dll follows the Windows user's locale, as `vexil` on Linux follows LC_ALL: under Wine
# with a German user locale (the 64-bit DLL) and a Chinese one (the 32-bit DLL), each in a prefix
# of its own (LANG and LC_ALL of the Wine processes give it the user locale):
# - the four reports merged for the sample estimate are byte for byte what
#   `LC_ALL=<locale> vexil export` saves (the German decimal comma in the quotation summary);
# - Errlist.log's records carry the locale's short date and time, and are written in the
#   locale's ANSI code page (936 for Chinese: the bytes read as GBK, the description Chinese);
# - the DLL's own messages follow the user interface's language: a missing template's message
#   in Chinese under the Chinese one, in English under the German one, its path once and in
#   the system's style.
# Run by scripts/test-windows.sh.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -eq 0 ]; then
  status=0
  bash "$0" de_DE.UTF-8 x86_64 || status=1
  bash "$0" zh_CN.UTF-8 i686 || status=1
  exit $status
fi
locale_name="$1" arch="$2"
work="$VEXIL_WINE_WORK/user_locale.$locale_name"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
export LANG="$locale_name" LC_ALL="$locale_name"
source "$here/dialog_session.sh" "$0" "$@"
export SOURCE_DATE_EPOCH=1767225600

status=0
fail() { echo "$locale_name ($arch): $*" >&2; status=1; }

component="$work/报表组件"
install_component "$arch" "$component" || exit 1

# The documents.
estimate="$here/../../examples/sample-estimate.json"
mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
python3 "$here/host_from_estimate.py" "$estimate" "$work/sample.host.vbs" --select "${keys[@]}"
cat "$work/sample.host.vbs" "$here/same_bytes_host.vbs" >"$work/sample.vbs"
"$VEXIL_NATIVE_BIN/vexil" export "$estimate" --report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ \
  --merge --select "${keys[@]}" --out "$work/linux" >/dev/null
if dialog_session "$arch" "$work/sample.vbs" "$work/dll" --all --merge --ok --cancel; then
  diff -r "$work/linux" "$work/dll" >"$work/documents.diff" 2>&1 ||
    fail "the DLL's documents differ from vexil export's: $(cat "$work/documents.diff")"
else
  fail "the report did not run"
fi

# The error log: the bill walk's error on two keys differing in case.
python3 "$here/host_from_estimate.py" "$here/fixtures/duplicate-keys.json" "$work/duplicate.host.vbs"
cat "$work/duplicate.host.vbs" "$here/same_bytes_host.vbs" >"$work/duplicate.vbs"
dialog_session "$arch" "$work/duplicate.vbs" "$work/duplicate" --tick QDFX1 --ok --cancel || fail "the run did not end"
log="$component/Errlist.log"
case "$locale_name" in
  de_DE.*) encoding=cp1252 duplicate_key="This key is already associated with an element of this collection"
    # Wine's German short date is d.M.yyyy: one digit for the first nine days and months.
    date_time='[0-9]{1,2}\.[0-9]{1,2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}' ;;
  zh_CN.*) encoding=gbk duplicate_key="该关键字已经与该集合的一个元素相关联"
    date_time='[0-9]{4}/[0-9]{1,2}/[0-9]{1,2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}' ;;
esac
if [ ! -f "$log" ]; then
  fail "no Errlist.log"
elif ! text="$(iconv -f "$encoding" -t UTF-8 "$log")"; then
  fail "Errlist.log is not in $encoding: $(od -c "$log" | head -n 5)"
elif ! [[ "$text" =~ ^\"Vexil\.Ver:1\.0\.0\ $date_time\ clsVexil\.CollectBills\(\)\ Err\(457\):(.*)\"$'\r'?$ ]]; then
  fail "the record does not carry the locale's date and time: $text"
elif [ "${BASH_REMATCH[1]}" != "$duplicate_key" ]; then
  fail "the record's description is not the user interface's: ${BASH_REMATCH[1]}"
fi

# A template that is not there.
rm "$component/report1.rep"
dialog_session "$arch" "$work/sample.vbs" "$work/missing" --tick QDFX1 --ok --cancel || fail "the run did not end"
template="$(winepath -w "$component")\\report1.rep"
case "$locale_name" in
  de_DE.*) message="message: Vexil: Cannot open the template $template: This file could not be found. (error 5174)" ;;
  zh_CN.*) message="message: Vexil: 无法打开模板 $template：找不到此文件。（错误 5174）" ;;
esac
grep -qxF "$message" <(tr -d '\r' <"$work/missing.driver") ||
  fail "no message \"$message\" but: $(cat "$work/missing.driver")"
exit $status
