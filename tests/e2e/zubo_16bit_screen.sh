#!/bin/sh
# On a 16-bit X screen (800x600, where the game runs full screen) the game
# draws in the screen's 16 bits: what the window shows, read back from the X
# server, is the game's own frame (its F11 picture of the back buffer) pixel
# for pixel. A frame drawn in 32 bits would reach the screen cut to 16 bits by
# the presentation and differ from the game's picture.
# Usage: ZUBO_XVFB_ARGS="-screen 0 800x600x16" sh on_xvfb.sh sh zubo_16bit_screen.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
xwininfo -root | grep -q "Depth: 16" || fail "the X screen is not 16 bits deep"

zubo_start -testlog
zubo_loaded
keys ctrl+alt+d        # developer keys on: F11 shoots
keys F11
shot="$tmp/user/_screenshots/image1.png"
await test -s "$shot"
"$python" "$here/x11_window.py" matches "$window" "$shot" ||
    { kill "$pid"; fail "the screen does not show the game's frame as the game drew it"; }
zubo_close
echo "PASS: on a 16-bit screen the game draws in 16 bits"
