#!/bin/sh
# The launcher's settings dialog on an X server: after the installation it
# shows the defaults; ticking "Allow Monitor Powersave Mode", unticking
# "Enable Sound" and pressing OK stores them for the user, as 1 and 0.
# Usage: sh zubosaver_dialog.sh <path of ZuboSaver.scr>
set -u
saver=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

run_to_end "$saver" -install
[ "$rc" -eq 0 ] || fail "-install failed"
"$saver" >"$tmp/log" 2>&1 &
pid=$!
wait_for_window "Zubo ScreenSaver Setup" 562x174
# The dialog takes the clicks in their order from its window's queue, once the window is shown.
for point in "270 60" "270 99" "507 32"; do
    click $point
done
await_end
settings=$(cat "$tmp/config/LocalMachine.settings")
echo "$settings" | grep -q "^Powersave=dword:1$" || fail "Powersave was not stored as 1: $settings"
echo "$settings" | grep -q "^Sound=dword:0$" || fail "Sound was not stored as 0: $settings"
echo "$settings" | grep -q "^PeriodicDim=dword:1$" || fail "PeriodicDim was not stored as 1: $settings"
echo "PASS: the settings dialog stores the user's options"
