#!/bin/sh
# Runs the real program with one named player, waits for loading, presses
# Play and expects the main menu; with the debug keys on (Ctrl+Alt+D) it holds
# the updates (F10) and takes a screenshot (F11), which is copied to the
# folder given as the second argument for people to look at. The game's close
# button then ends the run cleanly.
# Usage: sh on_xvfb.sh sh zubo_main_menu.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/user/userdata" "$artifacts"
zubo_one_player

zubo_start -testlog
# Loading takes a few seconds on the software renderer, more on a busy machine.
zubo_loaded
click 300 462          # Play
await_screen MainMenu
keys ctrl+alt+d F10 F11
shot="$tmp/user/_screenshots/image1.png"
await test -s "$shot"
cp "$shot" "$artifacts/main_menu.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended on the main menu"
# The game's own close button in the top right corner ends the run as the window's does.
keys F10
click 788 10
await_end
wait "$pid" || fail "exit code $? after the close button"
grep -q "^InProgress=dword:0" "$tmp/config/LocalMachine.settings" || fail "settings not saved"
echo "PASS: the main menu was reached and shot, and its close button ended the run"
