#!/usr/bin/env bash
# install_test.sh BUILD_DIR [CMAKE]: installs the build tree into a temporary prefix and runs the
# installed quillan-cli from an unrelated directory with an empty home. It must read the shipped data
# installed beside it: the first-run list comes from DefaultChannels.opml and its folders carry the
# German names of Locale.xml. Once those two installed files are gone, the list has neither, which
# shows that the installed copies, not the build tree's, are the ones read.
set -euo pipefail
build=$1
cmake=${2:-cmake}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for file in bin/quillan-cli share/quillan/Locale.xml share/quillan/DefaultChannels.opml \
    share/quillan/deployment.conf; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
if grep -q '^QUILLAN_GUI:BOOL=ON' "$build/CMakeCache.txt"; then
    for file in bin/quillan share/applications/quillan.desktop share/icons/hicolor/scalable/apps/quillan.svg; do
        [ -f "$prefix/$file" ] || fail "$file was not installed"
    done
    grep -qx 'Exec=quillan' "$prefix/share/applications/quillan.desktop" || fail "the desktop entry does not start quillan"
fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
cli() {
    env -u QUILLAN_DATA_DIR QUILLAN_HOME="$work/home" "$prefix/bin/quillan-cli" "$@"
}

# German, so that the folder names can only come from Locale.xml (English ones are built in).
cli settings Language_Id 1
output=$(cli list)
printf '%s\n' "$output"
grep -q '^Nachrichten & RSS  \[' <<<"$output" || fail "the news folder lacks its German name from Locale.xml"
grep -q '^    BBC News - World  #-  off' <<<"$output" || fail "the default channels from DefaultChannels.opml are missing"

rm "$prefix/share/quillan/Locale.xml" "$prefix/share/quillan/DefaultChannels.opml"
output=$(cli list)
grep -q '^News & RSS  \[' <<<"$output" || fail "without the installed Locale.xml the built-in names should show"
grep -q 'BBC News - World' <<<"$output" && fail "the default channels did not come from the installed DefaultChannels.opml"
echo "The installed quillan-cli reads the data installed beside it."
