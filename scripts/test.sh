#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once in an optimised build (Release, without
# debug information: it costs a quarter of the compile time on a small CI machine), then
# vexil.dll for both Windows architectures with its tests under Wine, then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer (a Debug build, with debug information),
# then the threaded unit tests under ThreadSanitizer.
# Warnings are errors in every build here (VEXIL_WERROR; the Windows build always).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The sources as .clang-format lays them out (the generated ones aside).
bash scripts/check-format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXIL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The Release build installed and packaged as a packager would, and run from there.
bash scripts/test-package.sh build

# The product alone, as a distribution builds it: clang, no test frameworks.
CC=clang CXX=clang++ cmake -S . -B build-product -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DVEXIL_WERROR=ON >/dev/null
cmake --build build-product -j "$jobs"

# vexil.dll for x86-64 and i686 (mingw-w64; the third-party libraries are built once and kept in
# build-windows/deps/), registered and driven under Wine, its documents compared with those of
# the Release build's vexil. It runs beside the sanitizer build and the fuzzers: the Wine tests
# mostly wait on windows and processes, so on a small machine they overlap the compiling. Their
# output is shown when they end.
windows_log=$(mktemp "${TMPDIR:-/tmp}/vexil-windows-tests.XXXXXX")
# In a process group of its own, so that a failure here stops Wine and the tests' programs too.
setsid bash scripts/test-windows.sh >"$windows_log" 2>&1 &
windows_tests=$!
stop_windows_tests() {
  kill -- -"$windows_tests" 2>/dev/null || true
  rm -f "$windows_log"
}
trap stop_windows_tests EXIT

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXIL_SANITIZE=ON -DVEXIL_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan -L unit --output-on-failure -j "$jobs"

# The tests whose code runs threads (the deflate pool, sealing into it, the estimate reader)
# again under ThreadSanitizer: only their targets are built, each binary runs whole. Warnings
# are not errors in this build: GCC's instrumentation reports false maybe-uninitialized ones.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXIL_TSAN=ON -DVEXIL_WERROR=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target vexil_threaded_tests
ctest --test-dir build-tsan -L threads --output-on-failure -j "$jobs"

# The libFuzzer targets, side by side, for a bounded time each (clang build of its own).
bash fuzz/run.sh "${FUZZ_SECONDS:-60}"

windows_status=0
wait "$windows_tests" || windows_status=$?
cat "$windows_log"
if [ "$windows_status" -ne 0 ]; then
  echo "test.sh: the Windows tests failed (status $windows_status)" >&2
  exit 1
fi
