#!/usr/bin/env bash
# Builds the Windows installer of one architecture's vexil.dll with wixl (Debian's msitools):
#
#   windows/installer/build-msi.sh x86_64|i686 DLL_DIR VERSION OUT.msi
#
# DLL_DIR holds vexil.dll and its four templates. The upgrade code of each architecture is fixed
# for good (a newer package replaces an older one of the same architecture in place); the
# product code is made from the upgrade code and the version, so one version always gets the
# same code and each version its own.
#
# wixl leaves out what its WiX dialect cannot say; msibuild adds it to the package afterwards:
#   - the database code page 936, and the template whose name is not ASCII under its real name;
#   - Errlist.log (the component's error log, written beside it) removed with the rest;
#   - with ALLUSERS=1 the program files folder of the architecture as the installation folder,
#     and for the removal of a per-machine installation the folder it recorded and ALLUSERS=1
#     (so that the registry table's HKMU is the machine's again);
#   - the registry table's root HKMU as Windows Installer numbers it (-1).
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 x86_64|i686 DLL_DIR VERSION OUT.msi" >&2
  exit 2
fi
arch=$1 dll_dir=$(cd "$2" && pwd) version=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
case "$arch" in
  x86_64) upgrade=78709CEA-4508-4B53-A27C-FD45154F3474 win64=yes platform=win64 folder=x64 wixl_arch=x64
          program_files=ProgramFiles64Folder ;;
  i686) upgrade=0C04DF9A-A333-4616-A2D2-E4CAF367263B win64=no platform=win32 folder=x86 wixl_arch=x86
        program_files=ProgramFilesFolder ;;
  *) echo "$0: unknown architecture $arch" >&2; exit 2 ;;
esac
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "$0: version must be MAJOR.MINOR.PATCH, not $version" >&2; exit 2; }
summary_name='分部分项工程量清单报价汇总表.rep'
for file in vexil.dll report.rep report1.rep report2.rep "$summary_name"; do
  [ -f "$dll_dir/$file" ] || { echo "$0: $dll_dir/$file is missing" >&2; exit 1; }
done

guid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$upgrade" "$1"; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$dll_dir"/vexil.dll "$dll_dir"/report.rep "$dll_dir"/report1.rep "$dll_dir"/report2.rep "$stage/"
cp "$dll_dir/$summary_name" "$stage/summary.rep"

# wixl takes the files' sources relative to the folder it runs in.
(cd "$stage" && wixl -a "$wixl_arch" -o package.msi \
  -D Version="$version" -D ProductCode="$(guid "product $version")" -D UpgradeCode="$upgrade" \
  -D ComponentGuid="$(guid "component server")" -D VexilFolderGuid="$(guid "component vexil folder")" \
  -D UserProgramsGuid="$(guid "component user programs")" \
  -D Win64="$win64" -D TypeLibPlatform="$platform" -D ArchFolder="$folder" "$here/vexil.wxs")

printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
(cd "$stage" && msibuild package.msi -i _ForceCodepage.idt)
msibuild "$stage/package.msi" \
  -q "UPDATE File SET FileName='SUMMARY.REP|$summary_name' WHERE File='summary.rep'" \
  -q "INSERT INTO RemoveFile (FileKey, Component_, FileName, DirProperty, InstallMode) VALUES ('RemoveErrorLog', 'Server', 'Errlist.log', 'INSTALLDIR', 2)" \
  -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('MachineFolder', 35, 'INSTALLDIR', '[$program_files]Vexil')" \
  -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('MachineFolder', 'ALLUSERS=1 AND NOT Installed', 1001)" \
  -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('MachineFolder', 'ALLUSERS=1 AND NOT Installed', 1001)" \
  -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('InstalledPerMachine', 51, 'ALLUSERS', '1')" \
  -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('InstalledPerMachine', 'Installed AND INSTALLEDMACHINEFOLDER AND NOT INSTALLEDUSERFOLDER', 51)" \
  -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('InstalledPerMachine', 'Installed AND INSTALLEDMACHINEFOLDER AND NOT INSTALLEDUSERFOLDER', 51)" \
  -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('InstalledMachineFolder', 35, 'INSTALLDIR', '[INSTALLEDMACHINEFOLDER]')" \
  -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('InstalledMachineFolder', 'Installed AND INSTALLEDMACHINEFOLDER AND NOT INSTALLEDUSERFOLDER', 1002)" \
  -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('InstalledMachineFolder', 'Installed AND INSTALLEDMACHINEFOLDER AND NOT INSTALLEDUSERFOLDER', 1002)" \
  -q "UPDATE Registry SET Root=-1 WHERE Root=4"
mkdir -p "$(dirname "$out")"
mv "$stage/package.msi" "$out"
