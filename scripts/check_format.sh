#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the project is not formatted
# with the repository's .clang-format. Run by ./test through ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(find src tests bench tools fuzz -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
[ "${#files[@]}" -eq 0 ] && exit 0
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    echo "Not formatted (run clang-format -i on them):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
fi
