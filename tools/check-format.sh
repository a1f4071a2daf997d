#!/bin/bash
# Checks that every C and C++ source the repository tracks is laid out as
# .clang-format says (Debian 12's clang-format 14), and lists the files that
# are not, with the first lines clang-format would change.
#
#   tools/check-format.sh [FILE...]        default: every tracked source
#
# To lay a file out: clang-format -i FILE.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
formatter=${WX_CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
    echo "$0: $formatter not found (Debian: clang-format)" >&2
    exit 2
fi
if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi
bad=0
for file in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not laid out as .clang-format says: $file"
        "$formatter" "$file" | diff -u "$file" - | sed -n '3,12p' | sed 's/^/    /'
        bad=$((bad + 1))
    fi
done
if [[ $bad -ne 0 ]]; then
    echo "$bad of ${#files[@]} files need clang-format -i"
    exit 1
fi
echo "all ${#files[@]} sources laid out as .clang-format says"
