#!/usr/bin/env bash
# Packages a build as a packager would and runs what was installed:
#
#   bash scripts/test-package.sh [BUILD_DIR]      (default: build)
#
# `cmake --install --strip` into a scratch prefix, and `cpack -G DEB` unpacked into a scratch
# root with dpkg-deb: each must hold the program in bin/, the component, its runtime and its four
# templates together in lib/vexil/, the manual page and the documents; the binaries stripped and
# found through relative run paths. The installed program then reports on the bundled sample from
# a folder of its own, with nothing of the build tree in reach.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(cd "${1:-build}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexil-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "test-package: $*" >&2
  failures=$((failures + 1))
}

templates=(report.rep report1.rep report2.rep 分部分项工程量清单报价汇总表.rep)

# check_tree ROOT PREFIX: the installed layout below ROOT, a tree installed for PREFIX.
check_tree() {
  local root=$1 prefix=$2
  for file in bin/vexil lib/vexil/libvexil.so lib/vexil/libvexilrt.so "${templates[@]/#/lib/vexil/}" \
    share/man/man1/vexil.1 share/doc/vexil/LICENSE share/doc/vexil/CHANGELOG.md \
    share/doc/vexil/estimate-format.md share/doc/vexil/estimate.schema.json; do
    [ -f "$root/$file" ] || fail "$root: $file is missing"
  done
  for binary in bin/vexil lib/vexil/libvexil.so lib/vexil/libvexilrt.so; do
    [ -f "$root/$binary" ] || continue
    if readelf -S "$root/$binary" | grep -q '\.symtab'; then fail "$root: $binary is not stripped"; fi
    local runpath
    runpath=$(readelf -d "$root/$binary" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p;s/.*(RPATH).*\[\(.*\)\]/\1/p')
    case "$runpath" in
      '$ORIGIN'*) ;;
      *) fail "$root: $binary has the run path '$runpath', not one relative to \$ORIGIN" ;;
    esac
  done
  if [ -f "$root/share/man/man1/vexil.1" ]; then
    command -v groff >/dev/null || { fail "groff is missing: the manual page cannot be checked (scripts/setup.sh installs groff-base)"; return; }
    local warnings
    warnings=$(groff -k -Tutf8 -man -ww -z "$root/share/man/man1/vexil.1" 2>&1)
    [ -z "$warnings" ] || fail "vexil.1: $warnings"
  fi
  for folder in "$prefix/lib/vexil/" "$prefix/share/doc/vexil/estimate-format.md"; do
    # The page marks the places a long path may break at (\:); the path is read without them.
    sed 's/\\://g' "$root/share/man/man1/vexil.1" | grep -qF ".I $folder" || fail "$root: vexil.1 does not name $folder"
  done
}

# run_installed ROOT: the installed program, on the sample, in a folder away from the build.
run_installed() {
  local root=$1 out=$scratch/out-$(basename "$1")
  mkdir -p "$out"
  cp "$source_dir/examples/sample-estimate.json" "$out/estimate.json"
  local missing
  missing=$(env -i PATH=/usr/bin:/bin ldd "$root/bin/vexil" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$root/bin/vexil: $missing"
  installed() { (cd "$out" && env -i PATH=/usr/bin:/bin HOME="$out" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    "$root/bin/vexil" "$@" </dev/null >>export.out 2>>export.err); }
  installed export estimate.json --report QDFX --report QDFX1 --report QDFX2 --report QDFXBJHZ --select-all \
    --out docs || fail "$root/bin/vexil export failed: $(cat "$out/export.err")"
  installed export estimate.json --whole-project --out docs ||
    fail "$root/bin/vexil export --whole-project failed: $(cat "$out/export.err")"
  local expected=(岚澄大厦综合单价分析表\(装饰工程\).docx 岚澄大厦综合单价分析表\(安装工程\).docx
    岚澄大厦综合单价计算表\(安装工程\).docx 岚澄大厦工程量清单报价汇总表\(安装工程\).docx 岚澄大厦工程综合单价分析表.docx)
  for document in "${expected[@]}"; do
    if [ ! -s "$out/docs/$document" ]; then
      fail "$root/bin/vexil saved no $document"
    elif ! python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).getinfo("word/document.xml")' \
      "$out/docs/$document" 2>/dev/null; then
      fail "$out/docs/$document is no .docx package"
    fi
  done
}

cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
check_tree "$scratch/prefix" "$scratch/prefix"
run_installed "$scratch/prefix"

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/vexil_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libzip4 libsimdjson14 libstdc++6; do
  case ", $depends" in
    *", $package "* | *", $package,"* | *", $package") ;;
    *) fail "$deb: Depends lacks $package: $depends" ;;
  esac
done
case "$depends" in *vexil*) fail "$deb depends on its own library: $depends" ;; esac
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in fonts-liberation2 fonts-arphic-uming; do
  case ", $recommends," in *", $package,"*) ;; *) fail "$deb: Recommends lacks $package: $recommends" ;; esac
done
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr" /usr
run_installed "$scratch/root/usr"

if [ "$failures" -ne 0 ]; then
  echo "test-package: $failures failure(s)" >&2
  exit 1
fi
echo "test-package: the installed tree and the .deb ($(basename "$deb")) run the sample"
