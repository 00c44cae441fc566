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

source "$(dirname "$0")/lib/apt-install.sh"
apt_install_missing "Vexil" "${packages[@]}"
