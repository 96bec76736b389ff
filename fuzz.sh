#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (build/fuzz) and runs them.
#   ./fuzz.sh [TARGET] [SECONDS]   runs one target, or every target in turn, for SECONDS each (60)
#   ./fuzz.sh --list               names the targets
# An input that crashes, leaks, takes more than 10 seconds or more than 2 GB stops its target and is
# saved in fuzz/regressions/TARGET/, where ./test replays it from then on. The working corpus of a
# target is build/fuzz/corpus/TARGET, started from its seeds and regression inputs.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

FUZZ_SOURCES="$QUILLAN_ROOT/fuzz"
BUILD_DIR="$QUILLAN_ROOT/build/fuzz"
BUILD_LOCK=${QUILLAN_BUILD_LOCK:-/tmp/quillan-build.lock}

list_targets() {
    local source
    for source in "$FUZZ_SOURCES"/*.cpp; do
        basename "$source" .cpp
    done
}

usage() {
    echo "usage: ./fuzz.sh [TARGET] [SECONDS]   (every target when none is named; 60 seconds each)"
    echo "       ./fuzz.sh --list"
}

case "${1:-}" in
--list)
    list_targets
    exit 0
    ;;
-h | --help)
    usage
    exit 0
    ;;
esac

targets=()
if [ $# -ge 1 ] && ! [[ "$1" =~ ^[0-9]+$ ]]; then
    if ! [[ "$(list_targets)" =~ (^|$'\n')"$1"($|$'\n') ]]; then
        echo "./fuzz.sh: no target '$1'; the targets are:" >&2
        list_targets >&2
        exit 2
    fi
    targets=("$1")
    shift
else
    mapfile -t targets < <(list_targets)
fi
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ $# -gt 1 ]; then
    usage >&2
    exit 2
fi

ensure_packages

# The build takes the shared build lock; the fuzzing that follows does not.
(
    flock 9
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$QUILLAN_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DQUILLAN_FUZZ=ON >/dev/null
    fi
    output=$(cmake --build "$BUILD_DIR" --target "${targets[@]/#/fuzz_}" -- --quiet 2>&1) || {
        echo "$output"
        exit 1
    }
    grep -v -e '^ninja: no work to do' -e '^-- ' <<<"$output" || true
) 9>"$BUILD_LOCK"

# Copies the seeds (files, and the files of directories) into the corpus, named by their content.
seed_corpus() {
    local corpus=$1 seeds=$2 path file
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        if [ -d "$path" ]; then
            find "$path" -maxdepth 1 -type f ! -name '.*' -print0
        elif [ -f "$path" ]; then
            printf '%s\0' "$path"
        fi
    done <"$seeds" | while IFS= read -r -d '' file; do
        cp "$file" "$corpus/$(sha1sum <"$file" | cut -c1-40)"
    done
}

# Stack traces name functions and lines when a symbolizer is at hand.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
    symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
    [ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
fi

status=0
for target in "${targets[@]}"; do
    binary="$BUILD_DIR/fuzz/fuzz_$target"
    corpus="$BUILD_DIR/corpus/$target"
    artifacts="$FUZZ_SOURCES/regressions/$target"
    log="$BUILD_DIR/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    seed_corpus "$corpus" "$BUILD_DIR/fuzz/$target.seeds"

    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts/")
    dictionary=$(cat "$BUILD_DIR/fuzz/$target.dictionary")
    [ -n "$dictionary" ] && options+=(-dict="$dictionary")
    environment=()
    while IFS= read -r line; do
        [ -n "$line" ] && environment+=("$line")
    done <"$BUILD_DIR/fuzz/$target.environment"

    before=$(ls -A "$artifacts")
    started=$(date +%s)
    result=0
    env "${environment[@]}" "$binary" "${options[@]}" "$corpus" >"$log" 2>&1 || result=$?
    elapsed=$(($(date +%s) - started))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    findings=$(comm -13 <(echo "$before") <(ls -A "$artifacts") | grep -v '^$' || true)

    echo "$target: ${elapsed} s, ${executions:-?} executions, corpus of $(ls -A "$corpus" | wc -l) inputs"
    if [ -n "$findings" ]; then
        status=1
        echo "  findings (in fuzz/regressions/$target/):"
        sed 's/^/    /' <<<"$findings"
        grep -m 1 -E '^(SUMMARY|==[0-9]+== ?ERROR)' "$log" | sed 's/^/  /' || true
        echo "  log: $log"
    elif [ "$result" -ne 0 ]; then
        status=1
        echo "  stopped with status $result and saved nothing; log: $log"
        tail -n 5 "$log" | sed 's/^/  /'
    else
        echo "  findings: none"
    fi
done
exit "$status"
