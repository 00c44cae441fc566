# Sourced by the Windows tests: the named checks they print as "ok - NAME" or "FAIL - NAME" (with
# what differed), counted in `failures`; `finish` ends the test with their verdict. They write
# their scratch output to "$work", which the test sets before it calls them.

failures=0
# expect NAME EXPECTED_FILE ACTUAL_FILE: the whole output must match.
expect() {
  if diff -u "$2" "$3" >"$work/diff"; then
    echo "ok - $1"
  else
    echo "FAIL - $1"
    cat "$work/diff"
    failures=$((failures + 1))
  fi
}
# check NAME COMMAND...: passes when the command does.
check() {
  if "${@:2}" >"$work/check.out" 2>&1; then
    echo "ok - $1"
  else
    echo "FAIL - $1"
    cat "$work/check.out"
    failures=$((failures + 1))
  fi
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
}
