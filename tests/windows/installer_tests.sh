#!/usr/bin/env bash
# The installer of one architecture under Wine (scripts/test-windows.sh runs it for both):
#
#   installer_tests.sh BUILD_DIR 64|32      (build-windows/vexil-x64.msi or vexil-x86.msi)
#
# In a fresh prefix of its own, with the msiexec of that architecture and no switch but /qn:
# - per user (the default): the DLL and its templates in %LOCALAPPDATA%\Programs\Vexil\<arch>,
#   the same keys under the user's classes as `regsvr32 /n /i:user` writes for that file, none
#   under the machine's, one entry in the list of installed programs; the class created from
#   the user's keys; a VBScript host's report from the installed copy byte for byte the same as
#   vexil export's; uninstalling leaves no file, folder or key of ours;
# - per machine (ALLUSERS=1): the program files folder, the machine's classes, the class
#   created by CreateObject; after uninstalling, CreateObject fails with 429 and nothing is left;
# - a package of an older version, then this one: upgraded in place, one entry.
#
# Wine 8's COM reads classes from the machine's key alone (HKEY_CLASSES_ROOT is not merged with
# the user's), so a per-user registration cannot be created by CreateObject there: the report
# runs with the user's keys copied to the machine's for that run, as Windows merges them, and
# com_client resolves the class from the user's keys by hand.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
[ $# -eq 2 ] && { [ "$2" = 64 ] || [ "$2" = 32 ]; } || { echo "usage: $0 BUILD_DIR 64|32" >&2; exit 2; }
build="$(cd "$1" && pwd)"
if [ "$2" = 64 ]; then arch=x86_64 folder=x64; else arch=i686 folder=x86; fi
work="$VEXIL_WINE_WORK/installer.$arch"
[ -n "${DISPLAY:-}" ] || rm -rf "$work"
mkdir -p "$work"
source "$here/dialog_session.sh" "$0" "$@"
export SOURCE_DATE_EPOCH=1767225600

wine_variable="VEXIL_WINE_$arch"
wine="${!wine_variable}"
run_wine() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }
package="$root/build-windows/vexil-$folder.msi"
[ -f "$package" ] || { echo "FAIL - $package was not built"; exit 1; }
msiexec() { "$wine" msiexec "$@" /qn >/dev/null 2>&1; }

source "$here/test_checks.sh"

local_app_data="$(winepath -u "$(run_wine cmd /c echo '%LOCALAPPDATA%')")"
if [ "$arch" = x86_64 ]; then program_files_variable='%ProgramW6432%'; else program_files_variable='%ProgramFiles%'; fi
program_files="$(winepath -u "$(run_wine cmd /c echo "$program_files_variable")")"
user_folder="$local_app_data/Programs/Vexil/$folder"
machine_folder="$program_files/Vexil"

ours=(CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D} CLSID\\{DC0E0445-3834-4B62-830A-E593193FE8C7}
  CLSID\\{3C49B681-1024-4E09-BEDB-3003183358DD} Vexil.clsVexil Vexil.clsVexilRCJ Vexil.Word.Application
  TypeLib\\{C8294291-9319-4167-B404-C9CD3C9225E7} Interface\\{33FFB382-CAE1-4BFA-B496-C56FF56EB70C}
  Interface\\{CA363DB0-051F-4E9E-889E-F3D191ED1B27} Interface\\{01AB0840-D456-4D73-93A9-75D17B7E06BD})
# Our keys below ROOT\Software\Classes with their values, a folder's trailing "\" left out
# (HELPDIR: the registry table writes a folder as Windows Installer names it).
dump() {
  local key out
  for key in "${ours[@]}"; do
    if out=$(run_wine reg query "$1\\Software\\Classes\\$key" /s); then
      printf '%s\n' "$out"
    else
      echo "absent $key"
    fi
  done | sed 's|\\$||' | grep -v '^$'
}
printf 'absent %s\n' "${ours[@]}" >"$work/none"
entries() { run_wine uninstaller --list | grep -c "|||Vexil ($folder)\$" || true; }

# Nothing of ours anywhere: no folder, no key under either classes or Software\Vexil, no entry.
nothing_left() {
  local what="$1"
  check "$what: no folder of ours is left" bash -c "! find '$local_app_data/Programs' '$machine_folder' 2>/dev/null | grep ."
  dump HKCU >"$work/left-user"
  expect "$what: no key of ours for the user" "$work/none" "$work/left-user"
  dump HKLM >"$work/left-machine"
  expect "$what: no key of ours for the machine" "$work/none" "$work/left-machine"
  check "$what: no Software\\Vexil key" bash -c "! '$wine' reg query 'HKCU\\Software\\Vexil' >/dev/null 2>&1 &&
    ! '$wine' reg query 'HKLM\\Software\\Vexil' >/dev/null 2>&1"
  check "$what: no entry in the installed programs" test "$(entries)" = 0
}

# What regsvr32 /n /i:user writes for the DLL at the installed path, to compare with the
# registry table's keys.
mkdir -p "$user_folder"
cp "$root/build-windows/$arch/vexil.dll" "$user_folder/"
run_wine regsvr32 /s /n /i:user "$(winepath -w "$user_folder/vexil.dll")"
dump HKCU >"$work/regsvr32-user"
run_wine regsvr32 /s /u /n /i:user "$(winepath -w "$user_folder/vexil.dll")"
rm -rf "$local_app_data/Programs"

# Per user.
check "per-user installation succeeds" msiexec /i "$(winepath -w "$package")"
(cd "$user_folder" 2>/dev/null && ls) >"$work/files"
printf '%s\n' report.rep report1.rep report2.rep vexil.dll 分部分项工程量清单报价汇总表.rep >"$work/files.expected"
expect "per user: the DLL and its templates in the user's programs folder" "$work/files.expected" "$work/files"
check "per user: the installed files are the build's" cmp "$root/build-windows/$arch/vexil.dll" "$user_folder/vexil.dll"
dump HKCU >"$work/installed-user"
expect "per user: the registry table writes regsvr32 /n /i:user's keys" "$work/regsvr32-user" "$work/installed-user"
dump HKLM >"$work/installed-machine"
expect "per user: no key of ours for the machine" "$work/none" "$work/installed-machine"
check "per user: one entry in the installed programs" test "$(entries)" = 1
run_wine "$build/tests/windows/com_support/com_client.exe" user-classes Vexil.clsVexil >"$work/created"
expect "per user: the class is created from the user's keys" "$here/com_user_classes.expected" "$work/created"

# A report through the installed copy: the sample estimate's four reports merged, as the
# dialog's user asks for them.
reports=(--report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ)
estimate="$root/examples/sample-estimate.json"
mapfile -t keys < <("$VEXIL_NATIVE_BIN/vexil" list "$estimate" | cut -f1)
python3 "$here/host_from_estimate.py" "$estimate" "$work/host.vbs" --select "${keys[@]}"
cat "$work/host.vbs" "$here/same_bytes_host.vbs" >"$work/report.vbs"
"$VEXIL_NATIVE_BIN/vexil" export "$estimate" "${reports[@]}" --merge --select "${keys[@]}" --out "$work/linux" >/dev/null
for key in "${ours[@]}"; do
  run_wine reg copy "HKCU\\Software\\Classes\\$key" "HKLM\\Software\\Classes\\$key" /s /f >/dev/null
done
if dialog_session "$arch" "$work/report.vbs" "$work/report" --all --merge --ok --cancel; then
  check "per user: the installed copy's report has vexil export's bytes" diff -r "$work/linux" "$work/report"
else
  echo "FAIL - per user: the report did not run"
  failures=$((failures + 1))
fi
for key in "${ours[@]}"; do run_wine reg delete "HKLM\\Software\\Classes\\$key" /f >/dev/null; done
# What the component writes beside itself goes with it.
printf 'a record\r\n' >"$user_folder/Errlist.log"
check "per-user uninstallation succeeds" msiexec /x "$(winepath -w "$package")"
nothing_left "per user, uninstalled"

# Per machine.
printf 'On Error Resume Next\nSet o = CreateObject("Vexil.clsVexil")\nWScript.Echo Err.Number & " " & TypeName(o)\n' \
  >"$work/create.vbs"
create() { run_wine cscript //nologo "$(winepath -w "$work/create.vbs")"; }
check "per-machine installation succeeds" msiexec /i "$(winepath -w "$package")" ALLUSERS=1
check "per machine: the DLL in the program files folder" test -f "$machine_folder/vexil.dll" \
  -a -f "$machine_folder/分部分项工程量清单报价汇总表.rep" -a ! -e "$user_folder"
dump HKCU >"$work/machine-user"
expect "per machine: no key of ours for the user" "$work/none" "$work/machine-user"
check "per machine: CreateObject creates the class" test "$(create)" = "0 _clsVexil"
check "per-machine uninstallation succeeds" msiexec /x "$(winepath -w "$package")"
check "per machine, uninstalled: CreateObject fails with 429" test "$(create)" = "429 Empty"
nothing_left "per machine, uninstalled"

# Upgrade in place from an older version's package.
bash "$root/windows/installer/build-msi.sh" "$arch" "$root/build-windows/$arch" 0.9.0 "$work/old.msi"
check "the older version installs" msiexec /i "$(winepath -w "$work/old.msi")"
check "this version installs over it" msiexec /i "$(winepath -w "$package")"
check "upgraded: one entry in the installed programs" test "$(entries)" = 1
code="$(run_wine uninstaller --list | sed -n "s/|||Vexil ($folder)\$//p")"
version="$(run_wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code" /v DisplayVersion |
  sed -n 's/.*REG_SZ *//p')"
check "upgraded: the entry is this version's ($version)" test "$version" = \
  "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
check "upgraded: the DLL is this version's" cmp "$root/build-windows/$arch/vexil.dll" "$user_folder/vexil.dll"
check "the upgraded installation uninstalls" msiexec /x "$(winepath -w "$package")"
nothing_left "upgraded, uninstalled"

finish
