#!/usr/bin/env bash
# Installs the node peers' modules (docxtemplater and its zip library, pinned) from the npm
# registry into a folder of the build tree, never into the repository.
#
#   bench/peers/setup-node.sh [DIR]      (default: build/peers; the modules in DIR/node_modules)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="${1:-$root/build/peers}"
if [ -f "$dir/node_modules/docxtemplater/package.json" ] && [ -f "$dir/node_modules/pizzip/package.json" ]; then
  exit 0
fi
command -v npm >/dev/null || { echo "npm is not installed (Debian: apt-get install npm)" >&2; exit 1; }
mkdir -p "$dir"
npm install --prefix "$dir" --no-save --no-audit --no-fund docxtemplater@3.71.1 pizzip@3.3.0 >&2
