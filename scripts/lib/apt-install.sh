# Sourced by the setup scripts: installs Debian packages, only those missing.
#
#   apt_install_missing "WHAT" PACKAGE...
#
# APT_PREPARE, when set, is a command run as root before the installation (it is part of the
# printed command too).
# As root it runs apt-get itself (without recommended packages: they more than double the
# download and nothing here needs them). As another user it prints the one command that installs
# them, with sudo where sudo is installed, else through su (a minimal Debian has no sudo), and
# returns 1. Each step says what it does before it starts, on standard error.

apt_package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The command a user other than root runs to do what COMMAND does as root.
apt_as_root_command() {
  if command -v sudo >/dev/null; then
    echo "sudo sh -c '$1'"
  else
    echo "su -c '$1'"
  fi
}

apt_install_missing() {
  local what=$1
  shift
  local missing=() package
  for package in "$@"; do
    apt_package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  [ -z "${APT_PREPARE:-}" ] || install="$APT_PREPARE && $install"
  if [ "$(id -u)" -ne 0 ]; then
    echo "$what needs these packages: ${missing[*]}" >&2
    echo "Install them with:  $(apt_as_root_command "$install")" >&2
    return 1
  fi
  echo "setup: installing ${#missing[@]} package(s) for $what: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if [ -n "${APT_PREPARE:-}" ]; then
    echo "setup: $APT_PREPARE" >&2
    sh -c "$APT_PREPARE"
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
