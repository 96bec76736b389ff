#!/usr/bin/env bash
# Regenerates the pictures in docs/screenshots: builds the program (Release), serves a small site of
# feeds and favicons on loopback, subscribes a fresh home to it and refreshes with quillan-cli, then
# lets the program walk its views without a display (QT_QPA_PLATFORM=offscreen) and save each.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages
build_tree build/release -DCMAKE_BUILD_TYPE=Release
bin="$QUILLAN_ROOT/build/release/bin"
out="$QUILLAN_ROOT/docs/screenshots"
work=$(mktemp -d)
site_pid=""
cleanup() {
    [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$QUILLAN_ROOT/scripts/screenshot_site.py" "$port" >"$work/site.log" 2>&1 &
site_pid=$!
for _ in $(seq 50); do
    grep -q ready "$work/site.log" 2>/dev/null && break
    sleep 0.1
done

home="$work/home"
mkdir -p "$home"
cli() { "$bin/quillan-cli" --home "$home" "$@" >/dev/null; }
cli list
# The weather service is the site too.
sed "s|^weather.host =.*|weather.host = 127.0.0.8:$port|" "$QUILLAN_ROOT/data/deployment.conf" >"$home/deployment.conf"
cli add "http://127.0.0.1:$port/feeds/world.xml" --into "News & RSS/News"
cli add "http://127.0.0.2:$port/feeds/city.xml" --into "News & RSS/News"
cli add "http://127.0.0.3:$port/feeds/space.xml" --into "News & RSS/Science"
cli add "http://127.0.0.4:$port/feeds/lab.xml" --into "News & RSS/Science"
cli add "http://127.0.0.5:$port/feeds/code.xml" --into "News & RSS/Technology"
cli add "http://127.0.0.6:$port/feeds/gadgets.xml" --into "News & RSS/Technology"
cli add "http://127.0.0.7:$port/feeds/talk.xml" --into Podcasts
cli weather add 62701 --zip
cli refresh

mkdir -p "$out"
QUILLAN_HOME="$home/" QT_QPA_PLATFORM=offscreen "$bin/quillan" --screenshots "$out"
echo "Saved the pictures in $out"
