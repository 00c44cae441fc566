#!/usr/bin/env bash
# Sets up, builds and runs Vexil's main job on the bundled sample estimate.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
build/bin/vexil list examples/sample-estimate.json
