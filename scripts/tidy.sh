#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the project's
# sources (or the files given), using a compile database in build-tidy/.
# Not part of ./test: a whole run takes several minutes on two cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build=build-tidy
if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTAVO_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(find src -name '*.cpp' | sort)
fi
status=0
for f in "${files[@]}"; do
    clang-tidy -p "$build" --quiet "$f" 2>/dev/null || status=1
done
exit $status
