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
  python3-docx libreoffice-writer-nogui fonts-wqy-microhei fonts-liberation2 fonts-arphic-uming
  poppler-utils locales-all
  unicode-data python3-jsonschema dpkg-dev
)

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
