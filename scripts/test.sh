#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. In order:
#   1. installs what is missing, for Linux and for Windows (setup.sh, setup-windows.sh --wine);
#   2. the Linux build (Release, shared with scripts/run-sample.sh: what it built is not built
#      again), then vexil.dll for x86-64 and i686, so that a Windows build failure shows early;
#   3. the Wine tests start in the background; their lines stream as they come, marked
#      "[windows]" (they mostly wait on windows and processes, so they overlap the compiling);
#   4. the Linux tests, the tests that save twice and compare 50 times over, the package test,
#      the product alone with clang, the unit tests under AddressSanitizer and
#      UndefinedBehaviorSanitizer, the threaded unit tests under ThreadSanitizer, the fuzzers;
#   5. waits for the Wine tests.
# Warnings are errors in every build here (VEXIL_WERROR; the Windows build always).
#
# Every temporary file of the run goes to one folder (TMPDIR), removed at the end; the run fails
# when a test left anything in it, or in the system's temporary folder. Wine prefixes are made
# for the run and removed at its end (VEXIL_KEEP_WINE_PREFIXES=1 keeps them, for a look).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/main-build.sh
started=$SECONDS
jobs=$(nproc)
step() { echo "test.sh: [$(((SECONDS - started) / 60)) min] $*" >&2; }

step "installing what is missing for the Linux build and tests"
bash scripts/setup.sh
step "installing what is missing for the Windows build and the Wine tests"
bash scripts/setup-windows.sh --wine

system_tmp=${TMPDIR:-/tmp}
run_tmp=$(mktemp -d "$system_tmp/vexil-test-run.XXXXXX")
run_started_at=$(date +%s)
# Files of ours that a program might drop in the system's folder whatever TMPDIR says.
ours_in_system_tmp() {
  find "$system_tmp" -mindepth 1 -maxdepth 1 \( -name 'vexil*' -o -name '*.docx' -o -name 'fuzz_*' \) \
    ! -path "$run_tmp" -newermt "@$run_started_at" 2>/dev/null | sort
}
windows_tests=
finish() {
  if [ -n "$windows_tests" ]; then kill -- -"$windows_tests" 2>/dev/null || true; fi
  rm -rf "$run_tmp"
}
trap finish EXIT
export TMPDIR=$run_tmp
# Qt makes its runtime folder in TMPDIR when none is set; a folder of the run's own, removed below.
export XDG_RUNTIME_DIR=$run_tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

step "checking the sources' layout (clang-format)"
bash scripts/check-format.sh

step "building everything (Release) in build/"
configure_main_build build
cmake --build build -j "$jobs"

step "building vexil.dll for x86_64 and i686 (the first run also builds libzip and pugixml from Debian's sources)"
bash scripts/build-windows.sh

step "starting the Wine tests in the background (their lines are marked [windows])"
# In a process group of its own, so that a failure here stops Wine and the tests' programs too.
setsid bash scripts/test-windows.sh > >(sed -u 's/^/[windows] /' >&2) 2>&1 &
windows_tests=$!

step "running the Linux tests"
ctest --test-dir build --output-on-failure -j "$jobs"

# A test that saves twice and compares fails only when the two saves differ by chance (a date,
# a thread's timing): run 50 times in a row, such a dependence shows. (The reports' two-run tests
# wait for the clock to move between their runs on purpose, and are left out.)
step "running the tests that save twice and compare, 50 times each"
ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-fail:50 \
  -R 'SavedBytesDoNotDependOnTheThreadCount|SameOperationsGiveByteIdenticalFiles|SameBytesOnAnyNumberOfThreads|SealingChangesNothingThatCanBeSeen|TheSameSeedGivesTheSameBytes'

step "installing and packaging the Release build as a packager would"
bash scripts/test-package.sh build

step "building the product alone, as a distribution does (clang, no test frameworks)"
CC=clang CXX=clang++ cmake -S . -B build-product -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DVEXIL_WERROR=ON >/dev/null
cmake --build build-product -j "$jobs"

step "building and running the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXIL_SANITIZE=ON -DVEXIL_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan -L unit --output-on-failure -j "$jobs"

# The tests whose code runs threads (the deflate pool, sealing into it, the estimate reader)
# again under ThreadSanitizer: only their targets are built, each binary runs whole. Warnings
# are not errors in this build: GCC's instrumentation reports false maybe-uninitialized ones.
step "building and running the threaded unit tests under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXIL_TSAN=ON -DVEXIL_WERROR=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target vexil_threaded_tests
ctest --test-dir build-tsan -L threads --output-on-failure -j "$jobs"

step "running the fuzzers, ${FUZZ_SECONDS:-60} s each"
bash fuzz/run.sh "${FUZZ_SECONDS:-60}"

step "waiting for the Wine tests"
windows_status=0
wait "$windows_tests" || windows_status=$?
windows_tests=
if [ "$windows_status" -ne 0 ]; then
  echo "test.sh: the Windows tests failed (status $windows_status)" >&2
  exit 1
fi

rm -rf "$XDG_RUNTIME_DIR"
left=$(find "$run_tmp" -mindepth 1 -maxdepth 1 | sort)
left_outside=$(ours_in_system_tmp)
if [ -n "$left" ] || [ -n "$left_outside" ]; then
  echo "test.sh: the tests left files in the temporary folder:" >&2
  printf '%s\n' "$left" "$left_outside" | grep -v '^$' | sed 's/^/  /' >&2
  exit 1
fi
step "every test passed"
