#!/bin/sh
# A windowed game left alone gives way to the desktop's screen saver: once
# loading has completed, the X server's saver (5 s here) starts over it, and
# the game pauses while the saver runs; the first input ends both, and the game
# goes on. A saver that another program holds off (a video player suspends it)
# or that is switched off never comes, and the game left alone goes on.
# Usage: sh on_xvfb.sh sh zubo_desktop_saver.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
holder=""
trap '[ -z "$holder" ] || kill "$holder"; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
mkdir -p "$artifacts"
saver() { "$python" "$here/x11_saver.py" "$@" || { kill "$pid"; fail "could not reach the server's screen saver"; }; }
saver_is() { [ "$(saver state)" = "$1" ]; }
no_pause() {
    ! grep -q "Paused for the desktop's screen saver" "$tmp/log" || { kill "$pid"; fail "the game paused $1"; }
}

# The saver held off, or switched off: the game left alone runs 12 s of its own time (four times
# the 3 s after which a saver of 5 s would make it give way), never paused, and its window shows
# it going on.
for held in suspended switched_off; do
    if [ "$held" = suspended ]; then
        "$python" "$here/x11_saver.py" timeout 5 || fail "could not set the server's screen saver"
        "$python" "$here/x11_saver.py" suspend >"$tmp/holder" &
        holder=$!
        what="the saver suspended by another program"
        await grep -q suspended "$tmp/holder"
    else
        "$python" "$here/x11_saver.py" timeout 0 || fail "could not switch the server's screen saver off"
    fi
    zubo_start -testlog
    zubo_loaded
    pause 12
    saver_is on && { kill "$pid"; fail "the saver came although it was $held"; }
    no_pause "although the saver was $held"
    "$python" "$here/x11_window.py" save "$window" "$artifacts/left_alone_saver_$held.png" ||
        fail "could not keep the window's picture"
    zubo_close
    if [ -n "$holder" ]; then
        kill "$holder"
        wait "$holder"
        holder=""
    fi
done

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
"$python" "$here/x11_window.py" save "$window" "$artifacts/after_the_saver.png" ||
    fail "could not keep the window's picture"
zubo_close
echo "PASS: a saver held off or switched off leaves the game going; the saver that comes pauses it, and the game goes on after it"
