#!/usr/bin/env bash
# Saves a picture of every settings page and creation dialog into docs/screenshots/: the dialogs'
# tests draw each page offscreen and write it when QUILLAN_SCREENSHOTS names a directory. Needs the
# test tree (./test builds it into build/test).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=build/test/bin/test_ui
if [ ! -x "$binary" ]; then
    echo "$binary is missing: run ./test first" >&2
    exit 1
fi
QUILLAN_SCREENSHOTS="$PWD/docs/screenshots" QT_QPA_PLATFORM=offscreen QUILLAN_TEST_DATA="$PWD/tests/data" \
    "$binary" --gtest_filter='SettingsPageDialogTest.*:StorageDialogTest.*:AddFolderDialogTest.*:AddChannelDialogTest.*' \
    --gtest_brief=1
ls docs/screenshots/settings-*.png docs/screenshots/dialog-*.png
