#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vexil need, only those missing.
# As root it runs apt-get itself; as another user it prints the command to run
# (scripts/lib/apt-install.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libzip-dev zlib1g-dev libsimdjson-dev libcli11-dev
  qt6-base-dev qt6-translations-l10n
  clang libclang-rt-14-dev clang-format
  python3-docx libreoffice-writer-nogui fonts-wqy-microhei fonts-liberation2 fonts-arphic-uming
  poppler-utils locales-all
  unicode-data python3-jsonschema dpkg-dev
  file groff-base libxml2-utils xz-utils
)
# file: the .deb's shared-library dependencies (cpack); groff-base: the manual page's check;
# libxml2-utils: xmllint, for the OOXML schema checker the tests run on every saved document.

# git shows the goldens (xz-compressed text) as text in diffs through the driver .gitattributes
# names; the driver's command lives in each clone's own configuration.
if git -C "$(dirname "$0")/.." rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$(dirname "$0")/.." config diff.golden.textconv 'python3 tests/golden/golden.py --show'
  git -C "$(dirname "$0")/.." config diff.golden.cachetextconv true
fi

source "$(dirname "$0")/lib/apt-install.sh"
apt_install_missing "Vexil" "${packages[@]}"
