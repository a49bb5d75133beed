#!/bin/sh
# A demo's playback draws the cursor where the recorded mouse was, not where
# the real mouse is: a run recorded with the mouse at one point of the loading
# screen is played back with the real mouse at another, and the window shows
# the cursor's picture at the recorded point only.
# Usage: sh on_xvfb.sh sh zubo_demo_cursor.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
demo="$tmp/cursor.dmo"
cursor="$(dirname "$zubo")/data/images/screen/cursor_pointer.png"
# The cursor's picture (64x64) is drawn centred on the mouse.
shows_cursor_at() { "$python" "$here/x11_window.py" shows "$window" "$cursor" $(($1 - 32)) $(($2 - 32)); }

zubo_start -record "-demofile=$demo" -testlog
zubo_loaded
move 560 180
pause 1
moved=$(updates)
pause 2
zubo_close
[ -s "$demo" ] || fail "no demo was written"

# The playback, from a new player's folders as the recording began.
mv "$tmp/log" "$tmp/log.recorded"
mv "$tmp/user" "$tmp/user.recorded"
rm -rf "$tmp/config" && mkdir -p "$tmp/config"
zubo_start -play "-demofile=$demo" -testlog
move 200 500
await updates_reach "$moved"
keys p                 # the playback holds
shows_cursor_at 560 180 || { kill "$pid"; fail "the cursor is not drawn at the recorded mouse"; }
! shows_cursor_at 200 500 2>/dev/null || { kill "$pid"; fail "the cursor is drawn at the real mouse"; }
zubo_close
echo "PASS: the playback draws the cursor at the recorded mouse"
