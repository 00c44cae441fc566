#!/usr/bin/env bash
# No file of the project names an absolute path of some machine: what it needs outside itself
# it finds relative to its root (the shared folder beside it) or in the system's own folders.
# A path counts as a machine's when its first folder is not one of the system's (/usr, /etc,
# /dev, /proc, /sys, /bin, /lib..., /run, /var, the temporary folder) but one where people keep
# their work: /home, /root, /work, /mnt, /media, /srv, /opt, /Users, or any other top-level
# folder of the machine running this test.
#   no_machine_paths_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

system='usr|etc|dev|proc|sys|bin|sbin|lib|lib32|lib64|libx32|run|var|tmp|boot|lost\+found'
roots=(home root work mnt media srv opt Users)
# A top-level folder of this machine counts too, unless the project has a folder of that name
# itself or a package part folder is called so ("/examples/..." joined to the root, "/word/...").
for folder in /*/; do
  name=$(basename "$folder")
  [[ $name =~ ^($system)$ ]] && continue
  [ -e "$name" ] && continue
  case "$name" in word | docProps | _rels | customXml) continue ;; esac
  roots+=("$name")
done
pattern="(^|[^A-Za-z0-9_.~/-])/($(printf '%s\n' "${roots[@]}" | sort -u | sed 's/[.+]/\\&/g' | paste -sd'|'))/"

if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -type f ! -path './build*' ! -path './out/*' | sed 's|^\./||')
fi
found=$(printf '%s\0' "${files[@]}" | xargs -0 grep -nIE "$pattern" -- 2>/dev/null || true)
if [ -n "$found" ]; then
  echo "FAIL: absolute paths of a machine in the project (find what is needed relative to the project's root):" >&2
  echo "$found" >&2
  exit 1
fi
echo "no machine's absolute path in ${#files[@]} files"
