#!/usr/bin/env bash
# Every document the program writes for the bundled sample (each report, all four merged, the
# whole-project analysis) validates against the ECMA-376 schemas and the package rules of the
# OOXML checker in the shared folder beside the project (ooxml/check.sh; it needs xmllint).
#   documents_validate_test.sh SOURCE_DIR VEXIL
set -euo pipefail
source_dir=$1
vexil=$2
checker="$source_dir/../shared/ooxml/check.sh"
if [ ! -f "$checker" ]; then
  echo "FAIL: no OOXML checker at $checker: the shared folder belongs beside the project" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

estimate="$source_dir/examples/sample-estimate.json"
for report in QDFX QDFX1 QDFX2 QDFXBJHZ; do
  "$vexil" export "$estimate" --report "$report" --select-all --out "$work" >/dev/null
done
"$vexil" export "$estimate" --report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ --merge --select-all \
  --out "$work" >/dev/null
"$vexil" export "$estimate" --whole-project --out "$work" >/dev/null

documents=("$work"/*.docx)
if [ ${#documents[@]} -ne 6 ]; then
  echo "FAIL: ${#documents[@]} documents saved, not 6" >&2
  exit 1
fi
bash "$checker" "${documents[@]}"
