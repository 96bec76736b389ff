#!/usr/bin/env bash
# build_tree_test.sh: checks when scripts/common.sh's build_tree configures a build tree, with a
# stand-in for cmake that records its calls and writes what a configuration writes.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QUILLAN_ROOT=$work
unset QUILLAN_CMAKE_OPTIONS CC CXX
calls="$work/calls"
refuse=""
broken=""

cmake() {
    echo "$*" >>"$calls"
    if [ "$1" = --build ]; then
        if [ -n "$broken" ]; then
            echo "file.cpp:1:1: error: broken for the test"
            return 1
        fi
        echo "ninja: no work to do."
        return 0
    fi
    if [ -n "$refuse" ]; then
        echo "CMake Error: refused for the test" >&2
        return 1
    fi
    local directory=""
    while [ $# -gt 0 ]; do
        [ "$1" = -B ] && directory=$2
        shift
    done
    mkdir -p "$directory"
    touch "$directory/build.ninja" "$directory/CMakeCache.txt"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_build DESCRIPTION CALLS ARGS...: build_tree ARGS... makes exactly CALLS (each followed by
# '|') and prints "Configuring build/t" when it configures, nothing when it only builds.
expect_build() {
    local description=$1 expected=$2
    shift 2
    rm -f "$calls"
    local output
    output=$(build_tree build/t "$@" 2>&1) || fail "$description: build_tree failed: $output"
    local made
    made=$(tr '\n' '|' <"$calls")
    [ "$made" = "$expected" ] || fail "$description: the calls were $made"
    local printed=""
    [ "$made" = "$build|" ] || printed="Configuring build/t"
    [ "$output" = "$printed" ] || fail "$description: printed '$output'"
}

configure="--log-level=WARNING -S $work -B $work/build/t -G Ninja"
build="--build $work/build/t -- --quiet"
expect_build "A new tree is configured" "$configure -DA=1|$build|" -DA=1
expect_build "Unchanged arguments only build" "$build|" -DA=1
expect_build "A changed argument configures afresh" "--fresh $configure -DA=2|$build|" -DA=2
expect_build "A dropped argument configures afresh" "--fresh $configure|$build|"
QUILLAN_CMAKE_OPTIONS="-DB=1 -DC=1" expect_build "Extra options count" "--fresh $configure -DB=1 -DC=1|$build|"
CXX=clang++ expect_build "Another compiler counts" "--fresh $configure|$build|"
expect_build "Back to the same arguments" "--fresh $configure|$build|"

# A failed configuration is reported with CMake's error and tried again next time.
refuse=yes
rm -f "$calls"
if output=$(build_tree build/t -DA=3 2>&1); then
    fail "a failed configuration was not reported"
fi
grep -q 'CMake Error: refused for the test' <<<"$output" || fail "CMake's error was not shown: $output"
grep -q -- '--build' "$calls" && fail "a tree whose configuration failed was built"
refuse=""
expect_build "The failed configuration is tried again" "--fresh $configure -DA=3|$build|" -DA=3

# A failed build is reported with the compiler's error.
broken=yes
if output=$(build_tree build/t -DA=3 2>&1); then
    fail "a failed build was not reported"
fi
[ "$output" = "file.cpp:1:1: error: broken for the test" ] || fail "the compiler's error was not shown: $output"
broken=""

# A tree whose build files are gone is configured again.
rm "$work/build/t/build.ninja"
expect_build "Missing build files configure" "--fresh $configure -DA=3|$build|" -DA=3
echo "build_tree configures exactly when its arguments change."
