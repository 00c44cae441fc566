#!/usr/bin/env bash
# Checks that the tracked C++ sources are formatted as .clang-format says; lists every place that
# is not and exits non-zero. Generated sources are left out: their generator decides their form.
#
#   scripts/check-format.sh            (to fix: the same files through clang-format -i)
set -euo pipefail
cd "$(dirname "$0")/.."
generated=(automation/case_folding_table.cpp)  # scripts/gen-case-folding.py

mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -vxF -f <(printf '%s\n' "${generated[@]}"))
clang-format --dry-run --Werror "${files[@]}"
