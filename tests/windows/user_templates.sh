#!/usr/bin/env bash
# A user's own templates in %APPDATA%\Vexil\templates come before the DLL's, file by file, under
# Wine (the 64-bit DLL):
# - a customised copy of report1.rep there gives the installation analysis vexil export makes
#   with that copy in its own folder, while the decoration analysis keeps the DLL's report.rep;
# - a damaged copy of report.rep there is passed over for the DLL's own (the documents are
#   vexil export's with the bundled templates), and Errlist.log says once which copy was
#   refused, why, and which template was used instead.
# Run by scripts/test-windows.sh.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$VEXIL_WINE_WORK/user_templates"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
source "$here/dialog_session.sh" "$0" "$@"
export SOURCE_DATE_EPOCH=1767225600
arch=x86_64
status=0
fail() { echo "user_templates: $*" >&2; status=1; }

component="$work/component"
install_component "$arch" "$component" || exit 1
app_data="$(winepath -u "$(/usr/lib/wine/wine64 cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')")"
user_templates="$app_data/Vexil/templates"
mkdir -p "$user_templates"
python3 - "$component/report1.rep" "$user_templates/report1.rep" <<'PYTHON'
import sys, zipfile
source, target = sys.argv[1:]
with zipfile.ZipFile(source) as package, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
    for item in package.infolist():
        data = package.read(item.filename)
        if item.filename == "word/document.xml":
            text = data.decode("utf-8")
            assert "综合单价分析表(安装工程)" in text
            data = text.replace("综合单价分析表(安装工程)", "综合单价分析表(安装工程，用户的模板)", 1).encode("utf-8")
        out.writestr(item, data)
PYTHON
printf 'not a Word document\n' >"$user_templates/report.rep"

# The Linux program with the customised report1.rep in its own folder.
customised="$work/linux-program"
mkdir -p "$customised"
cp "$VEXIL_NATIVE_BIN"/vexil "$VEXIL_NATIVE_BIN"/*.so "$VEXIL_NATIVE_BIN"/*.rep "$customised/"
cp "$user_templates/report1.rep" "$customised/report1.rep"
estimate="$here/../../examples/sample-estimate.json"
mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
"$VEXIL_NATIVE_BIN/vexil" export "$estimate" --report QDFX --select "${keys[@]}" --out "$work/linux" >/dev/null
LD_LIBRARY_PATH="$customised" "$customised/vexil" export "$estimate" --report QDFX1 --select "${keys[@]}" --out "$work/linux" >/dev/null

python3 "$here/host_from_estimate.py" "$estimate" "$work/host.vbs" --select "${keys[@]}"
cat "$work/host.vbs" "$here/same_bytes_host.vbs" >"$work/sample.vbs"
if dialog_session "$arch" "$work/sample.vbs" "$work/dll" --tick QDFX --ok --clear --tick QDFX1 --ok --cancel; then
  diff -r "$work/linux" "$work/dll" >"$work/documents.diff" 2>&1 ||
    fail "the DLL's documents differ from vexil export's: $(cat "$work/documents.diff")"
else
  fail "the reports did not run"
fi

log="$component/Errlist.log"
user_copy="$(winepath -w "$user_templates/report.rep")"
own="$(winepath -w "$component")\\report.rep"
refused="OpenTemplate(\"$user_copy\") Err(5792):The file appears to be corrupted."
instead="; the component's own template $own was used instead\""
if [ ! -f "$log" ]; then
  fail "no Errlist.log"
elif text="$(tr -d '\r' <"$log")" && { [ "$(wc -l <"$log")" -ne 1 ] || [[ "$text" != *"$refused"*"$instead" ]]; }; then
  fail "Errlist.log should hold one record with ...$refused ...$instead: $(cat "$log")"
fi
exit $status
