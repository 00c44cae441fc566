#!/usr/bin/env bash
# Word over automation under Wine, for one architecture (scripts/test-windows.sh runs it for both):
#
#   word_automation_tests.sh BUILD_DIR 64|32
#
# - regsvr32 writes Vexil.Word.Application's keys and removes them again; Word.Application is
#   never written;
# - examples/fill-template.vbs runs unchanged against Vexil.Word.Application, and its document
#   opens in python-docx and LibreOffice and validates;
# - a client's errors (a member Word lacks, a wrong argument type, a cell outside the table)
#   come back with Word's numbers and texts;
# - with the server registered, for this test only, as Word.Application too and VEXIL_WORD=word,
#   the component's reports (each of the catalog, all four merged, the whole-project analysis)
#   reach the engine through COM as they would reach an installed Word, and the documents are
#   byte-identical to vexil export's from the in-process engine; so is a report on a template
#   without its table and a bookmark, whose failing calls come back through COM;
# - HKCU\Software\Vexil\Word = "word" forces Word: without a Word.Application, no engine.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
[ $# -eq 2 ] && { [ "$2" = 64 ] || [ "$2" = 32 ]; } || { echo "usage: $0 BUILD_DIR 64|32" >&2; exit 2; }
if [ "$2" = 64 ]; then arch=x86_64; else arch=i686; fi
work="$VEXIL_WINE_WORK/word_automation.$arch"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
source "$here/dialog_session.sh" "$0" "$@"
# One document date for both sides (Wine hands the variable on to the DLL's process); otherwise
# each document carries the time of its save.
export SOURCE_DATE_EPOCH=1767225600

wine_variable="VEXIL_WINE_$arch"
wine="${!wine_variable}"
run_wine() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }
word_class="{3C49B681-1024-4E09-BEDB-3003183358DD}"

source "$here/test_checks.sh"
same_file() { diff -u "$1" "$2"; }
no_word_application() { ! run_wine reg query 'HKCR\Word.Application' >/dev/null; }
word_class_keys() {
  [ "$(run_wine reg query 'HKCR\Vexil.Word.Application\CLSID' /ve | grep -o '{[^}]*}')" = "$word_class" ] &&
    run_wine reg query "HKCR\\CLSID\\$word_class\\InprocServer32" /ve | grep -qi 'vexil.dll'
}
no_word_class_keys() {
  ! run_wine reg query 'HKCR\Vexil.Word.Application' >/dev/null && ! run_wine reg query "HKCR\\CLSID\\$word_class" >/dev/null
}

component="$work/component"
install_component "$arch" "$component" test
dll="$(winepath -w "$component/vexil.dll")"
check "regsvr32 writes Vexil.Word.Application" word_class_keys
check "Word.Application is not claimed" no_word_application
run_wine regsvr32 /s /u "$dll" >/dev/null
check "regsvr32 /u removes Vexil.Word.Application" no_word_class_keys
run_wine regsvr32 /s "$dll" >/dev/null

# The example, as a user runs it.
filled="$work/filled.docx"
template="$(winepath -w "$component/report1.rep")"
run_wine cscript //nologo "$(winepath -w "$root/examples/fill-template.vbs")" "$template" "$(winepath -w "$filled")" \
  >"$work/example.out"
printf 'saved %s\n' "$(winepath -w "$filled")" >"$work/example.expected"
check "the example runs to its end" same_file "$work/example.expected" "$work/example.out"
check "the example's document opens in python-docx and LibreOffice" \
  /usr/bin/python3 "$root/tests/templates/open_in_readers.py" "$filled|14100.00" "$filled|030411003001"
# The OOXML checker of the shared folder beside the project (there in CI).
ooxml_check="$root/../shared/ooxml/check.sh"
[ -f "$ooxml_check" ] || { echo "word_automation_tests: no OOXML checker at $ooxml_check (the shared folder belongs beside the project)" >&2; exit 1; }
check "the example's document validates" bash "$ooxml_check" "$filled"

run_wine cscript //nologo "$(winepath -w "$here/word_errors.vbs")" "$template" >"$work/errors.out"
check "Word's errors reach the client" same_file "$here/word_errors.expected" "$work/errors.out"

# The component's reports through Word.Application (the server, for this test only).
run_wine reg add 'HKCR\Word.Application\CLSID' /ve /d "$word_class" /f >/dev/null
reports=(QDFX QDFX1 QDFX2 QDFXBJHZ)
driver_steps=()
for key in "${reports[@]}"; do driver_steps+=(--clear --tick "$key" --ok); done
driver_steps+=(--all --merge --ok --whole-project --cancel)
"$VEXIL_NATIVE_BIN/vexil" sample --bills 30 --seed 7 >"$work/generated.json"
for estimate in "$root/examples/sample-estimate.json" "$work/generated.json"; do
  name="$(basename "$estimate" .json)"
  mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
  python3 "$here/host_from_estimate.py" "$estimate" "$work/$name.host.vbs" --select "${keys[@]}"
  cat "$work/$name.host.vbs" "$here/same_bytes_host.vbs" >"$work/$name.vbs"
  linux="$work/$name.linux"
  mkdir -p "$linux"
  for key in "${reports[@]}"; do
    "$VEXIL_NATIVE_BIN/vexil" export "$estimate" --report "$key" --select "${keys[@]}" --out "$linux" >/dev/null
  done
  "$VEXIL_NATIVE_BIN/vexil" export "$estimate" "${reports[@]/#/--report=}" --merge --select "${keys[@]}" \
    --out "$linux" >/dev/null
  "$VEXIL_NATIVE_BIN/vexil" export "$estimate" --whole-project --out "$linux" >/dev/null
  out="$work/$name.automation"
  export VEXIL_WORD=word  # Word.Application or nothing: the engine is not taken in its place
  session=ok
  dialog_session "$arch" "$work/$name.vbs" "$out" "${driver_steps[@]}" || session=failed
  unset VEXIL_WORD
  if [ $session = ok ]; then
    check "$name: six documents" test "$(find "$out" -type f | wc -l)" -eq 6
    check "$name: the reports through Word.Application give vexil export's bytes" diff -r "$linux" "$out"
  else
    echo "FAIL - $name: the dialog session"
    failures=$((failures + 1))
  fi
done
# Word's errors on their way back through COM: on a template without its table and a bookmark
# the report passes over each failing call as it does on the in-process engine.
sample_keys=()
mapfile -t sample_keys < <("$VEXIL_NATIVE_BIN/vexil" list "$root/examples/sample-estimate.json" | cut -f1)
broken="$work/broken.linux.program"
mkdir -p "$broken"
# The program finds its templates beside its component, which it loads from the build unless
# told otherwise.
cp "$VEXIL_NATIVE_BIN"/vexil "$VEXIL_NATIVE_BIN"/*.so "$VEXIL_NATIVE_BIN"/*.rep "$broken/"
python3 "$here/template_without_table.py" "$component/report1.rep" GLRate "$broken/report1.rep"
LD_LIBRARY_PATH="$broken" "$broken/vexil" export "$root/examples/sample-estimate.json" --report QDFX1 --select "${sample_keys[@]}" \
  --out "$work/broken.linux" >/dev/null
install_component "$arch" "$work/broken.component"
cp "$broken/report1.rep" "$work/broken.component/report1.rep"
export VEXIL_WORD=word
session=ok
dialog_session "$arch" "$work/sample-estimate.vbs" "$work/broken.automation" --clear --tick QDFX1 --ok --cancel ||
  session=failed
unset VEXIL_WORD
if [ $session = ok ]; then
  check "a template without its table: the report through Word.Application gives vexil export's bytes" \
    diff -r "$work/broken.linux" "$work/broken.automation"
else
  echo "FAIL - a template without its table: the dialog session"
  failures=$((failures + 1))
fi
run_wine reg delete 'HKCR\Word.Application' /f >/dev/null

# The registry value forces Word as the variable does: with no Word.Application the report
# fails at its Word step (429), and the engine is not taken in its place.
run_wine reg add 'HKCU\Software\Vexil' /v Word /d word /f >/dev/null
forced="$work/forced.automation"
if dialog_session "$arch" "$work/sample-estimate.vbs" "$forced" --clear --tick QDFX1 --ok --cancel; then
  check "Word forced by the registry value, none there: no document" test "$(find "$forced" -type f | wc -l)" -eq 0
  check "Word forced by the registry value, none there: error 429" grep -q "429" "$forced.driver"
else
  echo "FAIL - Word forced by the registry value: the dialog session"
  failures=$((failures + 1))
fi
run_wine reg delete 'HKCU\Software\Vexil' /v Word /f >/dev/null

finish
