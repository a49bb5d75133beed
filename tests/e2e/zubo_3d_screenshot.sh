#!/bin/sh
# Runs the real program in 3D mode on SDL's software renderer under the X
# virtual X server, switches the debug keys on, holds the updates (F10: the
# loading screen stands still), switches the mouse-position overlay on, and
# takes a screenshot (F11) and an image dump (Shift+F11). The PNG must show
# what the window shows and the dump must list the frame; the program must
# then close cleanly.
# A first run lets the 3D test store its results, so that the second keeps
# the stored choice of 3D.
# Usage: sh on_xvfb.sh sh zubo_3d_screenshot.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
# The player folder exists already (a fresh install makes it on first write).
mkdir -p "$tmp/config" "$tmp/user"

# Asks for 3D in the settings the program reads at start.
ask_for_3d() {
    printf '[SOFTWARE\\Ombrix\\Zubo]\nIs3D=dword:1\n' >>"$tmp/config/LocalMachine.settings"
}

ask_for_3d
zubo_start -testlog
zubo_loaded            # the test ran as the display was made; its results are kept at the end
zubo_close
ask_for_3d
zubo_start -testlog
await_log "Frames are drawn through the 3D device"

keys ctrl+alt+d F10 shift+F3 F11
shot="$tmp/user/_screenshots/image1.png"
await test -s "$shot"
# F10 has stopped the updates: the window keeps the frame F11 saved once the
# X server shows it.
await "$python" "$here/x11_window.py" matches "$window" "$shot"

keys shift+F11
await test -s "$tmp/user/_dump/imagelist.html"
grep -q "800 x 600" "$tmp/user/_dump/imagelist.html" || fail "the dump lists no frame"
zubo_close
echo "PASS: in 3D, F11 saved the frame and Shift+F11 the image dump"
