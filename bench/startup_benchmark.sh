#!/usr/bin/env bash
# Whole-process start-up benchmark of the GUI: the time from starting `quillan` to its first painted
# Home view, with 500 channels in the store, and the program's peak memory.
#
#   bench/startup_benchmark.sh
#
# It builds the Release tree build/bench, makes a home with 500 switched-on channels in ten folders
# (generated with a fixed seed, imported with quillan-cli, no network), and runs
# `quillan --screenshot FILE` under /usr/bin/time -v without a display (QT_QPA_PLATFORM=offscreen):
# the program starts, loads the store, builds and paints the Home view, saves the window's pixels
# and exits. The figures are the median and the largest of QUILLAN_BENCH_RUNS runs (9). Target:
# median wall time under 300 ms. The build and the runs take the shared build lock
# (QUILLAN_BUILD_LOCK, else /tmp/quillan-build.lock), so that no other build competes meanwhile.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

BUILD_LOCK=${QUILLAN_BUILD_LOCK:-/tmp/quillan-build.lock}
RUNS=${QUILLAN_BENCH_RUNS:-9}
CHANNELS=500
BIN="$QUILLAN_ROOT/build/bench/bin"

ensure_packages
exec 9>"$BUILD_LOCK"
flock 9
build_tree build/bench -DCMAKE_BUILD_TYPE=Release -DQUILLAN_BENCHMARKS=ON

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/channels.opml" "$work/titles.txt" "$CHANNELS" <<'PY'
import random, sys
path, titles, count = sys.argv[1], open(sys.argv[2], "w"), int(sys.argv[3])
rng = random.Random(500)
words = "river market orbit compiler harbour glacier station archive".split()
with open(path, "w") as out:
    out.write('<?xml version="1.0"?>\n<opml version="2.0"><head><title>Start-up</title></head><body>\n')
    for folder in range(10):
        out.write(f'<outline text="Folder {folder}">\n')
        for index in range(count // 10):
            title = " ".join(rng.sample(words, 3)).title()
            number = folder * (count // 10) + index
            out.write(f'<outline type="rss" text="{title} {number}" xmlUrl="http://127.0.0.1:9/{number}.xml"/>\n')
            titles.write(f"{title} {number}\n")
        out.write("</outline>\n")
    out.write("</body></opml>\n")
PY
home="$work/home/"
mkdir -p "$home"
"$BIN/quillan-cli" --home "$home" import "$work/channels.opml" --into "News & RSS/News" >/dev/null
# Imported channels arrive switched off; the Home view counts switched-on ones.
while IFS= read -r title; do
    "$BIN/quillan-cli" --home "$home" toggle "$title" >/dev/null
done <"$work/titles.txt"

times=()
rss=()
for _ in $(seq "$RUNS"); do
    QUILLAN_HOME="$home" QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time.txt" \
        "$BIN/quillan" --screenshot "$work/home.png" >/dev/null 2>&1
    times+=("$(awk -F': ' '/Elapsed \(wall clock\)/ {split($2, p, ":"); print p[1] * 60 + p[2]}' "$work/time.txt")")
    rss+=("$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }
start_ms=$(awk -v t="$(median "${times[@]}")" 'BEGIN {printf "%d", t * 1000}')
printf 'Start-up to the first painted Home view, %d channels, %d runs\n' "$CHANNELS" "$RUNS"
printf '  wall time   median %d ms, largest %d ms\n' "$start_ms" \
    "$(awk -v t="$(largest "${times[@]}")" 'BEGIN {printf "%d", t * 1000}')"
printf '  peak RSS    median %d MB\n' "$(( $(median "${rss[@]}") / 1024 ))"
if [ "$start_ms" -lt 300 ]; then echo "PASS: under 300 ms"; else echo "FAIL: 300 ms or more"; fi
