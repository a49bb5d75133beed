#!/bin/sh
# A windowed game left alone gives way to the desktop's screen saver: once
# loading has completed, the X server's saver (5 s here) starts over it, and
# the game pauses while the saver runs; the first input ends both, and the game
# goes on.
# Usage: sh on_xvfb.sh sh zubo_desktop_saver.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
saver() { "$python" "$here/x11_saver.py" "$@" || { kill "$pid"; fail "could not reach the server's screen saver"; }; }
saver_is() { [ "$(saver state)" = "$1" ]; }

"$python" "$here/x11_saver.py" timeout 5 || fail "could not set the server's screen saver"
zubo_start -testlog
zubo_loaded
what="the desktop's screen saver to start"
await saver_is on
grep -q "Paused for the desktop's screen saver" "$tmp/log" || { kill "$pid"; fail "the game did not pause for the saver"; }
paused=$(updates)
move 400 300
what="the game to resume after the saver"
await grep -q "Resumed after the desktop's screen saver" "$tmp/log"
saver_is off || { kill "$pid"; fail "the saver is $(saver state) after the input"; }
# The game's time goes on (until, left alone again, it gives way to the saver once more).
what="the game's updates to go on"
await updates_reach $((paused + 50))
zubo_close
echo "PASS: the desktop's screen saver starts over the game left alone, and the game goes on after it"
