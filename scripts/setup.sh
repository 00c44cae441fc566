#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vexil need, only those missing.
# As root it runs apt-get itself; as another user it prints the command to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libzip-dev zlib1g-dev libsimdjson-dev libcli11-dev
  qt6-base-dev qt6-translations-l10n
  clang libclang-rt-14-dev clang-format
  python3-docx libreoffice-writer-nogui fonts-wqy-microhei
  poppler-utils locales-all
  unicode-data python3-jsonschema dpkg-dev
)

# git shows the goldens (xz-compressed text) as text in diffs through the driver .gitattributes
# names; the driver's command lives in each clone's own configuration.
if git -C "$(dirname "$0")/.." rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$(dirname "$0")/.." config diff.golden.textconv 'python3 tests/golden/golden.py --show'
  git -C "$(dirname "$0")/.." config diff.golden.cachetextconv true
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Vexil needs these packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
