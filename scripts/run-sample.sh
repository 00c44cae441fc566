#!/usr/bin/env bash
# Sets up, builds and runs Vexil's main job on the bundled sample estimate: every catalog report
# on its own, then all four merged into one document, then the whole-project analysis. The
# documents go to out/sample/ (an existing file is never replaced: a new one gets " (2)", ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

estimate=examples/sample-estimate.json
out=out/sample
mkdir -p "$out"
for report in QDFX QDFX1 QDFX2 QDFXBJHZ; do
  build/bin/vexil export "$estimate" --report "$report" --select-all --out "$out"
done
build/bin/vexil export "$estimate" --report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ --merge \
  --select-all --out "$out"
build/bin/vexil export "$estimate" --whole-project --out "$out"
echo "The documents are in $(cd "$out" && pwd)/" >&2
