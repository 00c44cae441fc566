#!/usr/bin/env bash
# scripts/run-sample.sh keeps the build's output off standard output: what it prints there is the
# six saved documents' paths and nothing else. The build step is a stand-in cmake on PATH that
# talks on standard output as Ninja does (the real build is the suite's own); the reports run
# through the suite's vexil.
#   run_sample_stdout_test.sh SOURCE_DIR VEXIL
set -euo pipefail
source_dir=$1
vexil=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/path" "$work/build/bin"
cat >"$work/path/cmake" <<'FAKE'
#!/bin/sh
echo "[1/1] Linking CXX executable bin/vexil"
FAKE
chmod +x "$work/path/cmake"
# The program finds its component beside itself: the suite's build folder, through a link.
ln -s "$vexil" "$work/build/bin/vexil"

PATH="$work/path:$PATH" BUILD_DIR="$work/build" OUT_DIR="$work/out" \
  bash "$source_dir/scripts/run-sample.sh" >"$work/stdout" 2>"$work/stderr"

status=0
lines=$(wc -l <"$work/stdout")
if [ "$lines" -ne 6 ]; then
  echo "FAIL: $lines lines on standard output, not the 6 saved paths:" >&2
  cat "$work/stdout" >&2
  status=1
fi
while IFS= read -r path; do
  [ -f "$path" ] || { echo "FAIL: not a saved document: $path" >&2; status=1; }
done <"$work/stdout"
grep -q "Linking CXX executable" "$work/stderr" || { echo "FAIL: the build's output is not on standard error" >&2; status=1; }
exit $status
