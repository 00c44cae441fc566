#!/bin/bash
# Registration round trip: regsvr32 writes exactly our keys; regsvr32 /u removes exactly them and
# leaves every key and value another party put beside or below them. The per-user registration
# (regsvr32 /n /i:user) writes the same keys under the user's classes and nothing under the
# machine's, and its removal takes only those.
source "$(dirname "$0")/com_support/wine_test_env.sh"
classes=(CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D} CLSID\\{DC0E0445-3834-4B62-830A-E593193FE8C7})
ours=("${classes[@]}" Vexil.clsVexil Vexil.clsVexilRCJ TypeLib\\{C8294291-9319-4167-B404-C9CD3C9225E7}
  Interface\\{33FFB382-CAE1-4BFA-B496-C56FF56EB70C} Interface\\{CA363DB0-051F-4E9E-889E-F3D191ED1B27})
# Every key of ours with its values below ROOT (default: HKCR, the merged view), the server's path
# shown as SERVER.
dump() {
  local root=${1:-HKCR}
  for key in "${ours[@]}"; do
    if out=$(run_wine reg query "$root\\$key" /s); then printf '%s\n' "$out"; else echo "absent $key"; fi
  done | sed "s|$(printf '%s' "$server" | sed 's|\\|\\\\|g')|SERVER|; s|$(printf '%s' "$(winepath -w "$server_dir")" | sed 's|\\|\\\\|g')|SERVER_DIR|" |
    grep -v '^$'
}

run_wine regsvr32 /s "$server"
dump >"$work/registered"
expect "registered keys ($arch-bit)" "$tests_dir/com_registration_$arch.expected" "$work/registered"

run_wine regsvr32 /s /u "$server"
dump >"$work/unregistered"
printf 'absent %s\n' "${ours[@]}" >"$work/none"
expect "unregistering leaves no key of ours" "$work/none" "$work/unregistered"

# Another party's key below our class key, its value beside ours, and a sibling key.
run_wine regsvr32 /s "$server"
run_wine reg add "HKCR\\${classes[0]}\\Implemented Categories" /ve /d theirs /f >/dev/null
run_wine reg add "HKCR\\Vexil.clsVexil" /v Note /d theirs /f >/dev/null
run_wine reg add "HKCR\\Vexil.Foreign" /ve /d theirs /f >/dev/null
run_wine regsvr32 /s /u "$server"
{
  run_wine reg query "HKCR\\${classes[0]}" /s
  run_wine reg query "HKCR\\Vexil.clsVexil" /s
  run_wine reg query "HKCR\\Vexil.Foreign" /s
} | grep -v '^$' >"$work/foreign"
cat >"$work/foreign.expected" <<EXPECTED
HKEY_CLASSES_ROOT\\${classes[0]}\\Implemented Categories
    (Default)    REG_SZ    theirs
HKEY_CLASSES_ROOT\\Vexil.clsVexil
    Note    REG_SZ    theirs
HKEY_CLASSES_ROOT\\Vexil.Foreign
    (Default)    REG_SZ    theirs
EXPECTED
expect "foreign keys and values survive" "$work/foreign.expected" "$work/foreign"

run_wine regsvr32 /s /u "$server" && echo "ok - unregistering twice succeeds" ||
  { echo "FAIL - unregistering twice"; failures=$((failures + 1)); }
# The planted keys go too, so a shared prefix starts the next run clean.
run_wine reg delete "HKCR\\${classes[0]}" /f >/dev/null
run_wine reg delete "HKCR\\Vexil.clsVexil" /f >/dev/null
run_wine reg delete "HKCR\\Vexil.Foreign" /f >/dev/null

# Per user: the same keys below the user's classes (the library's FLAGS as the library states
# them, where Wine's RegisterTypeLib adds its own flag), none below the machine's.
sed "s|^HKEY_CLASSES_ROOT|HKEY_CURRENT_USER\\\\Software\\\\Classes|; /FLAGS\$/{n;s|REG_SZ    8|REG_SZ    0|}" \
  "$tests_dir/com_registration_$arch.expected" >"$work/user.expected"
run_wine regsvr32 /s /n /i:user "$server"
dump "HKCU\\Software\\Classes" >"$work/user"
expect "per-user keys ($arch-bit)" "$work/user.expected" "$work/user"
dump "HKLM\\Software\\Classes" >"$work/user-machine"
expect "per-user registration writes nothing of ours for the machine" "$work/none" "$work/user-machine"
# Wine 8's COM reads the machine's classes only: the client resolves the class from the user's
# key as COM does where that key is part of HKEY_CLASSES_ROOT.
run_wine "$server_dir/com_client.exe" user-classes Vexil.clsVexil >"$work/created"
expect "the class registered per user is creatable" "$tests_dir/com_user_classes.expected" "$work/created"

# Removing the user's registration leaves a machine registration as it was, and nothing of ours
# for the user.
run_wine regsvr32 /s "$server"
run_wine regsvr32 /s /u /n /i:user "$server"
dump "HKCU\\Software\\Classes" >"$work/user-removed"
expect "per-user unregistering removes the user's keys" "$work/none" "$work/user-removed"
dump >"$work/machine-kept"
expect "per-user unregistering keeps the machine's" "$tests_dir/com_registration_$arch.expected" "$work/machine-kept"
run_wine regsvr32 /s /u "$server"
dump >"$work/all-removed"
expect "no key of ours is left anywhere" "$work/none" "$work/all-removed"

# A switch DllInstall does not know is refused, and writes nothing.
if run_wine regsvr32 /s /n /i:everyone "$server"; then
  echo "FAIL - regsvr32 /n /i:everyone succeeded"
  failures=$((failures + 1))
else
  echo "ok - an unknown DllInstall switch is refused"
fi
dump >"$work/refused"
expect "a refused switch writes nothing" "$work/none" "$work/refused"
finish
