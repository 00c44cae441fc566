# Sourced by the scripts that unpack Debian source packages (scripts/windows-deps.sh,
# scripts/pugixml-source.sh): ensure_deb_src PACKAGE makes sure apt knows PACKAGE's source. When
# it does not, root gets a deb-src entry for the machine's own mirror and suites (a file of its
# own under /etc/apt/sources.list.d/) and apt's lists updated; anyone else is told what to add.

# The deb-src twin of every "deb" stanza of the machine's debian.sources (or of every "deb" line of
# sources.list): the same mirror, suites and components, so the sources match the binaries.
deb_src_entries() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:([^\n]* )?deb( |\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list
  fi
}

ensure_deb_src() {
  if apt-cache showsrc "$1" 2>/dev/null | grep -q '^Package:'; then return; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt knows no source packages; add a deb-src entry for your mirror and run apt-get update" >&2
    exit 1
  fi
  local entries
  entries="$(deb_src_entries)"
  if [ -z "$entries" ]; then
    echo "no Debian apt sources found to derive a deb-src entry from" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    printf '%s\n' "$entries" >/etc/apt/sources.list.d/vexil-deb-src.sources
  else
    printf '%s\n' "$entries" >/etc/apt/sources.list.d/vexil-deb-src.list
  fi
  echo "Added a deb-src entry for the machine's mirror; updating apt's lists" >&2
  apt-get update -qq
}
