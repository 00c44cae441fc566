#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side for a bounded time.
#
#   bash fuzz/run.sh [seconds-per-target]      (default 60; FUZZ_SECONDS works too)
#
# Each target starts from its committed seed corpus (fuzz/corpus/<target>/, never written to)
# and grows a working corpus under build-fuzz/corpus/. A crash, leak or sanitizer report stops
# that target, leaves its input in build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEXIL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXIL_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=()
for seeds in fuzz/corpus/*/; do
  targets+=("$(basename "$seeds")")
done

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "${dict[@]}" -artifact_prefix="$build/findings/$target/" \
      "$build/corpus/$target" "fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$target.log")
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz_$target: FINDING (log $build/fuzz_$target.log, input in $build/findings/$target/)" >&2
    grep -m 20 -E 'ERROR|SUMMARY|#[0-9]+ 0x' "$build/fuzz_$target.log" >&2 || true
  fi
done
exit "$failed"
