#!/usr/bin/env bash
# Sets up, builds and runs Vexil's main job on the bundled sample estimate: every catalog report
# on its own, then all four merged into one document, then the whole-project analysis. The
# documents go to out/sample/ (an existing file is never replaced: a new one gets " (2)", ...).
# Standard output carries only the saved documents' paths, one a line, as the program's does;
# what the setup and the build say goes to standard error.
#
# BUILD_DIR (default build) and OUT_DIR (default out/sample) change the folders.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${OUT_DIR:-out/sample}
bash scripts/setup.sh >&2
# The product alone, in the tree and type scripts/test.sh builds the rest in.
source scripts/lib/main-build.sh
echo "run-sample: building the program, the component and the templates in $build/" >&2
configure_main_build "$build"
cmake --build "$build" -j "$(nproc)" --target vexil_product >&2

estimate=examples/sample-estimate.json
for report in QDFX QDFX1 QDFX2 QDFXBJHZ; do
  "$build/bin/vexil" export "$estimate" --report "$report" --select-all --out "$out"
done
"$build/bin/vexil" export "$estimate" --report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ --merge \
  --select-all --out "$out"
"$build/bin/vexil" export "$estimate" --whole-project --out "$out"
echo "The documents are in $(cd "$out" && pwd)/" >&2
