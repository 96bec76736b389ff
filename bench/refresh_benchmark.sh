#!/usr/bin/env bash
# Whole-process refresh benchmark: `quillan-cli refresh` beside Debian's newsboat, both fetching the
# same generated feeds from bench/feed_server on 127.0.0.1.
#
#   bench/refresh_benchmark.sh
#
# It builds the Release tree build/bench with the benchmarks, installs newsboat when it is missing,
# starts feed_server with 500 feeds of 20 items and one feed of 20,000 items, and measures with
# /usr/bin/time -v (wall time, peak resident set size, and for reference the processor time), each
# run in a fresh, empty home:
#   Quillan cold      `import` of an OPML of the 500 feeds and `toggle` of each channel, as imported
#                     channels arrive switched off (neither timed), then `refresh`
#   Quillan warm      a second `refresh` of that home: every feed answers 304
#   newsboat cold     `newsboat -x reload` of the 500 feeds with an empty cache, 4 reload threads
#   newsboat warm     for reference: a reload once newsboat holds the validators (newsboat 2.21 stores
#                     them from its second reload on, so one untimed reload comes first)
#   Quillan big       `import` of an OPML of the big feed, then `refresh` and `headlines` of it, summed
#   newsboat big      `newsboat -x reload` of the big feed with an empty cache
# Each figure is the median of QUILLAN_BENCH_RUNS runs (3). The server's own count of full and 304
# answers, newsboat's cache and Quillan's channel totals are checked after every run, so a client
# that fetched less than it should is reported, not timed.
#
# It prints a table and PASS or FAIL for each target:
#   Quillan cold takes at most half of newsboat's wall time, with no more peak memory;
#   Quillan warm takes at most a third of Quillan cold;
#   Quillan big (refresh and headlines) takes less time and less peak memory than newsboat big.
# The exit status is 0 whatever the targets say; 1 only when something could not be built, run or
# checked. The build and the measurements take the shared build lock (QUILLAN_BUILD_LOCK, else
# /tmp/quillan-build.lock), so that no other build competes for the processors while it measures.
# QUILLAN_BENCH_KEEP=1 keeps the scratch directory with every program's output.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

BUILD_LOCK=${QUILLAN_BUILD_LOCK:-/tmp/quillan-build.lock}
RUNS=${QUILLAN_BENCH_RUNS:-3}
FEEDS=500
ITEMS=20
BIG_ITEMS=20000
BIN="$QUILLAN_ROOT/build/bench/bin"

fail() {
    echo "refresh_benchmark: $*" >&2
    exit 1
}

install_missing() {
    local missing=() command
    for command in newsboat:newsboat time:/usr/bin/time sqlite3:sqlite3 curl:curl; do
        command -v "${command#*:}" >/dev/null || missing+=("${command%%:*}")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq "${missing[@]}" >/dev/null ||
        { $sudo apt-get update -qq >/dev/null && $sudo apt-get install -y -qq "${missing[@]}" >/dev/null; }
}

# ---- build -------------------------------------------------------------------------------------

ensure_packages
install_missing || fail "cannot install newsboat, time, sqlite3 and curl"
(
    flock 9
    build_tree build/bench -DCMAKE_BUILD_TYPE=Release -DQUILLAN_BENCHMARKS=ON
) 9>"$BUILD_LOCK" || fail "the Release build failed"
[ -x "$BIN/feed_server" ] && [ -x "$BIN/quillan-cli" ] || fail "the build made no feed_server or quillan-cli"

HAS_REFRESH=0
"$BIN/quillan-cli" --help | grep -qE '^ +refresh( |$)' && HAS_REFRESH=1
HAS_HEADLINES=0
"$BIN/quillan-cli" --help | grep -qE '^ +headlines( |$)' && HAS_HEADLINES=1

# ---- the server and its feeds ------------------------------------------------------------------

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillan-refresh-bench.XXXXXX")
SERVER_PID=""
cleanup() {
    if [ -n "$SERVER_PID" ]; then
        kill "$SERVER_PID" 2>/dev/null || true
        wait "$SERVER_PID" 2>/dev/null || true
    fi
    if [ "${QUILLAN_BENCH_KEEP:-0}" = 1 ]; then
        echo "The runs' files are in $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

"$BIN/feed_server" --feeds "$FEEDS" --items "$ITEMS" --big-feed >"$WORK/port" 2>"$WORK/server.err" 9>&- &
SERVER_PID=$!
for _ in $(seq 300); do
    [ -s "$WORK/port" ] && break
    kill -0 "$SERVER_PID" 2>/dev/null || fail "feed_server did not start: $(cat "$WORK/server.err")"
    sleep 0.1
done
PORT=$(head -n1 "$WORK/port")
[ -n "$PORT" ] || fail "feed_server printed no port"
BASE="http://127.0.0.1:$PORT"
BIG_URL="$BASE/big.xml"

# Counts of the server's answers so far: "FULL NOT_MODIFIED NOT_FOUND".
server_counts() {
    curl -sf "$BASE/stats" | awk '{ value[$1] = $2 } END { print value["full"], value["not_modified"], value["not_found"] }'
}

# write_opml FILE URL...: one folder "Benchmark" with a channel for each URL.
write_opml() {
    local file=$1 url index=0
    shift
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<opml version="1.0"><head><title>Refresh benchmark</title></head><body>'
        echo '<outline text="Benchmark">'
        for url in "$@"; do
            echo "<outline type=\"rss\" text=\"Feed $index\" title=\"Feed $index\" xmlUrl=\"$url\"/>"
            index=$((index + 1))
        done
        echo '</outline>'
        echo '</body></opml>'
    } >"$file"
}

FEED_URLS=()
for index in $(seq 0 $((FEEDS - 1))); do
    FEED_URLS+=("$BASE/feed/$index.xml")
done
write_opml "$WORK/feeds.opml" "${FEED_URLS[@]}"
write_opml "$WORK/big.opml" "$BIG_URL"
printf '%s\n' "${FEED_URLS[@]}" >"$WORK/feeds.urls"
echo "$BIG_URL" >"$WORK/big.urls"
echo "reload-threads 4" >"$WORK/newsboat.config"

# ---- measuring ---------------------------------------------------------------------------------

# timed NAME COMMAND...: runs the command under /usr/bin/time -v, its output in $WORK/NAME.out and
# NAME.err; sets ELAPSED (wall seconds), CPU (user and system seconds) and PEAK_KB and returns the
# command's status.
timed() {
    local name=$1 status=0
    shift
    /usr/bin/time -v -o "$WORK/$name.time" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    ELAPSED=$(awk -F': ' '/Elapsed \(wall clock\)/ {
        count = split($2, part, ":"); seconds = 0
        for (i = 1; i <= count; ++i) seconds = seconds * 60 + part[i]
        print seconds }' "$WORK/$name.time")
    CPU=$(awk -F': ' '/(User|System) time/ { seconds += $2 } END { print seconds }' "$WORK/$name.time")
    PEAK_KB=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/$name.time")
    return "$status"
}

# record KEY: keeps this run's ELAPSED, PEAK_KB and CPU under KEY.
record() {
    echo "$ELAPSED $PEAK_KB $CPU" >>"$WORK/results.$1"
}

# median KEY COLUMN: the median of a column (1 wall seconds, 2 kilobytes, 3 CPU seconds) of the runs
# under KEY.
median() {
    awk -v column="$2" '{ print $column }' "$WORK/results.$1" | sort -g |
        awk '{ value[NR] = $1 } END { if (NR % 2) print value[(NR + 1) / 2]; else print (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# expect_answers WHAT BEFORE FULL NOT_MODIFIED: checks the server's counts since BEFORE.
expect_answers() {
    local what=$1 before=$2 full=$3 notModified=$4
    local fullBefore notModifiedBefore fullNow notModifiedNow
    read -r fullBefore notModifiedBefore _ <<<"$before"
    read -r fullNow notModifiedNow _ <<<"$(server_counts)"
    local fullCount=$((fullNow - fullBefore)) notModifiedCount=$((notModifiedNow - notModifiedBefore))
    if [ "$fullCount" -ne "$full" ] || [ "$notModifiedCount" -ne "$notModified" ]; then
        fail "$what: the server answered $fullCount requests in full and $notModifiedCount with 304," \
            "not $full and $notModified"
    fi
}

# quillan HOME ARGUMENTS...: quillan-cli on that home (also HOME, so nothing outside it is touched).
quillan() {
    local home=$1
    shift
    env HOME="$home" QUILLAN_HOME="$home" "$BIN/quillan-cli" "$@"
}

# timed_quillan NAME HOME ARGUMENTS...: the same, timed.
timed_quillan() {
    local name=$1 home=$2
    shift 2
    timed "$name" env HOME="$home" QUILLAN_HOME="$home" "$BIN/quillan-cli" "$@"
}

# The channels of the folder "Benchmark" as "URL ON ITEMS", one a line (ON is 1 for switched on).
benchmark_channels() {
    quillan "$1" list --json | python3 -c '
import json, sys
def walk(node, inside):
    if node.get("type") == "channel":
        if inside:
            print(node["link"], 1 if node["flags"] & 0x20 else 0, node["numItems"])
        return
    for child in node.get("children", []):
        walk(child, inside or node.get("displayName") == "Benchmark")
walk(json.load(sys.stdin), False)'
}

# quillan_import HOME OPML: a fresh home with the channels of the OPML, every one switched on.
quillan_import() {
    local home=$1 opml=$2 url on
    rm -rf "$home"
    mkdir -p "$home"
    quillan "$home" import "$opml" >/dev/null || fail "quillan-cli import $opml failed"
    benchmark_channels "$home" | while read -r url on _; do
        if [ "$on" = 0 ]; then
            quillan "$home" toggle "$url" >/dev/null || fail "quillan-cli toggle $url failed"
        fi
    done
}

# expect_items HOME COUNT ITEMS: COUNT channels of the folder "Benchmark", each with ITEMS stories.
expect_items() {
    local home=$1 count=$2 items=$3 filled
    filled=$(benchmark_channels "$home" | awk -v items="$items" '$3 == items' | wc -l)
    [ "$filled" -eq "$count" ] || fail "Quillan holds $items stories in $filled channels, not in $count"
}

# newsboat_reload NAME DIRECTORY URLS: a timed `newsboat -x reload` with its cache in DIRECTORY.
newsboat_reload() {
    local name=$1 directory=$2 urls=$3
    timed "$name" env HOME="$directory" newsboat -u "$urls" -c "$directory/cache.db" -C "$WORK/newsboat.config" \
        -x reload || fail "newsboat -x reload failed: $(tail -n3 "$WORK/$name.err")"
}

# expect_newsboat_cache DIRECTORY FEEDS ITEMS: the cache holds FEEDS feeds with ITEMS items in all.
expect_newsboat_cache() {
    local feeds items
    feeds=$(sqlite3 "$1/cache.db" 'SELECT COUNT(*) FROM rss_feed')
    items=$(sqlite3 "$1/cache.db" 'SELECT COUNT(*) FROM rss_item')
    [ "$feeds" -eq "$2" ] && [ "$items" -eq "$3" ] ||
        fail "newsboat's cache holds $feeds feeds with $items items, not $2 with $3"
}

quillan_runs() {
    local run=$1 home="$WORK/quillan-$1" before
    quillan_import "$home" "$WORK/feeds.opml"
    before=$(server_counts)
    timed_quillan "quillan-cold-$run" "$home" refresh ||
        fail "quillan-cli refresh failed: $(tail -n3 "$WORK/quillan-cold-$run.err")"
    record quillan-cold
    expect_answers "Quillan cold" "$before" "$FEEDS" 0
    expect_items "$home" "$FEEDS" "$ITEMS"

    before=$(server_counts)
    timed_quillan "quillan-warm-$run" "$home" refresh ||
        fail "the second quillan-cli refresh failed: $(tail -n3 "$WORK/quillan-warm-$run.err")"
    record quillan-warm
    expect_answers "Quillan warm" "$before" 0 "$FEEDS"
    expect_items "$home" "$FEEDS" "$ITEMS"
}

quillan_big_run() {
    local run=$1 home="$WORK/quillan-big-$1" before refreshSeconds refreshCpu refreshKb
    quillan_import "$home" "$WORK/big.opml"
    before=$(server_counts)
    timed_quillan "quillan-big-refresh-$run" "$home" refresh ||
        fail "quillan-cli refresh of the big feed failed: $(tail -n3 "$WORK/quillan-big-refresh-$run.err")"
    expect_answers "Quillan big" "$before" 1 0
    expect_items "$home" 1 "$BIG_ITEMS"
    refreshSeconds=$ELAPSED
    refreshCpu=$CPU
    refreshKb=$PEAK_KB
    record quillan-big-refresh
    timed_quillan "quillan-big-headlines-$run" "$home" headlines "$BIG_URL" ||
        fail "quillan-cli headlines failed: $(tail -n3 "$WORK/quillan-big-headlines-$run.err")"
    record quillan-big-headlines
    [ "$(grep -c . "$WORK/quillan-big-headlines-$run.out")" -ge "$BIG_ITEMS" ] ||
        fail "quillan-cli headlines printed fewer than $BIG_ITEMS lines"
    ELAPSED=$(awk -v a="$refreshSeconds" -v b="$ELAPSED" 'BEGIN { print a + b }')
    CPU=$(awk -v a="$refreshCpu" -v b="$CPU" 'BEGIN { print a + b }')
    PEAK_KB=$((PEAK_KB > refreshKb ? PEAK_KB : refreshKb))
    record quillan-big
}

newsboat_runs() {
    local run=$1 directory="$WORK/newsboat-$1" before
    mkdir -p "$directory"
    before=$(server_counts)
    newsboat_reload "newsboat-cold-$run" "$directory" "$WORK/feeds.urls"
    record newsboat-cold
    expect_answers "newsboat cold" "$before" "$FEEDS" 0
    expect_newsboat_cache "$directory" "$FEEDS" $((FEEDS * ITEMS))

    newsboat_reload "newsboat-second-$run" "$directory" "$WORK/feeds.urls"
    before=$(server_counts)
    newsboat_reload "newsboat-warm-$run" "$directory" "$WORK/feeds.urls"
    record newsboat-warm
    expect_answers "newsboat warm" "$before" 0 "$FEEDS"
}

newsboat_big_run() {
    local run=$1 directory="$WORK/newsboat-big-$1" before
    mkdir -p "$directory"
    before=$(server_counts)
    newsboat_reload "newsboat-big-$run" "$directory" "$WORK/big.urls"
    record newsboat-big
    expect_answers "newsboat big" "$before" 1 0
    expect_newsboat_cache "$directory" 1 "$BIG_ITEMS"
}

# The measurements hold the build lock: no build of another tree runs on the processors meanwhile.
exec 9>"$BUILD_LOCK"
if ! flock -n 9; then
    echo "Waiting for the build lock $BUILD_LOCK"
    flock 9
fi
[ "$HAS_REFRESH" = 1 ] || echo "quillan-cli has no refresh command yet: measuring newsboat alone."
for run in $(seq "$RUNS"); do
    echo "Run $run of $RUNS"
    if [ "$HAS_REFRESH" = 1 ]; then
        quillan_runs "$run"
    fi
    newsboat_runs "$run"
    if [ "$HAS_REFRESH" = 1 ] && [ "$HAS_HEADLINES" = 1 ]; then
        quillan_big_run "$run"
    fi
    newsboat_big_run "$run"
done
flock -u 9

# ---- the report --------------------------------------------------------------------------------

row() {
    if [ -s "$WORK/results.$2" ]; then
        printf '%-44s %8.2f %12.1f %8.2f\n' "$1" "$(median "$2" 1)" "$(median "$2" 2 | awk '{ print $1 / 1024 }')" \
            "$(median "$2" 3)"
    else
        printf '%-44s %8s %12s %8s\n' "$1" "-" "-" "-"
    fi
}

echo
echo "Median of $RUNS runs; $FEEDS feeds of $ITEMS items, and one feed of $BIG_ITEMS items, on $BASE"
printf '%-44s %8s %12s %8s\n' "" "wall s" "peak RSS MB" "CPU s"
row "Quillan cold: refresh of $FEEDS feeds" quillan-cold
row "Quillan warm: refresh, every feed 304" quillan-warm
row "newsboat cold: -x reload of $FEEDS feeds" newsboat-cold
row "newsboat warm: -x reload, every feed 304" newsboat-warm
row "Quillan big: refresh" quillan-big-refresh
row "Quillan big: headlines" quillan-big-headlines
row "Quillan big: refresh + headlines" quillan-big
row "newsboat big: -x reload" newsboat-big
echo

# verdict NAME CONDITION: PASS or FAIL, CONDITION is an awk expression of the medians.
verdict() {
    if awk "BEGIN { exit !($2) }"; then
        echo "PASS  $1"
    else
        echo "FAIL  $1"
    fi
}

status=0
if [ "$HAS_REFRESH" = 1 ]; then
    qc=$(median quillan-cold 1) qcm=$(median quillan-cold 2) qw=$(median quillan-warm 1)
    nc=$(median newsboat-cold 1) ncm=$(median newsboat-cold 2)
    verdict "Quillan cold <= half of newsboat's wall time, with no more peak memory" "$qc <= $nc / 2 && $qcm <= $ncm"
    verdict "Quillan warm <= a third of Quillan cold" "$qw <= $qc / 3"
else
    echo "NOT RUN  Quillan cold and warm: quillan-cli has no refresh command"
    status=1
fi
if [ "$HAS_REFRESH" = 1 ] && [ "$HAS_HEADLINES" = 1 ]; then
    qb=$(median quillan-big 1) qbm=$(median quillan-big 2)
    nb=$(median newsboat-big 1) nbm=$(median newsboat-big 2)
    verdict "Quillan big refresh + headlines beats newsboat in time and memory" "$qb < $nb && $qbm < $nbm"
else
    echo "NOT RUN  Quillan big: quillan-cli has no refresh or no headlines command"
    status=1
fi
exit "$status"
