#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not formatted by the project's .clang-format.
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' | grep -v '^tests/data/')
unformatted=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s is not formatted: run clang-format -i on it\n' "${unformatted[@]}"
    exit 1
fi
echo "${#files[@]} files formatted"
