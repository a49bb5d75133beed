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
await saver_is on
await grep -q "Paused for the desktop's screen saver" "$tmp/log"
paused=$(updates)
move 400 300
# The game resumes once the server tells it that the saver has ended. (Read here, the server's
# state may already be the next saver's on a slow machine: the saver comes again 5 s later.)
await grep -q "Resumed after the desktop's screen saver" "$tmp/log"
# The game's time goes on (until, left alone again, it gives way to the saver once more).
await updates_reach $((paused + 50))
zubo_close
echo "PASS: the desktop's screen saver starts over the game left alone, and the game goes on after it"
