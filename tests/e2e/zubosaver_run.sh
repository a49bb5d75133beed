#!/bin/sh
# The screen-saver launcher with the real game: installed over another
# screen saver, it starts the game in screen-saver mode; the game, finding no
# player, logs "No User Profile" and puts the previous screen saver back.
# Usage: sh zubosaver_run.sh <path of zubo> <path of ZuboSaver.scr>
set -u
zubo=$1
saver=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config"
printf '[Control Panel\\Desktop]\nSCRNSAVE.EXE=sz:/usr/bin/stars\n' >"$tmp/config/CurrentUser.settings"

"$saver" -install >"$tmp/log" 2>&1 || fail "-install failed"
grep -q "SCRNSAVE.EXE=sz:$saver" "$tmp/config/CurrentUser.settings" || fail "the launcher is not the screen saver"

# An ordinary start tells the launcher where the game is.
"$zubo" >"$tmp/log" 2>&1 &
pid=$!
what="the game's own place in its settings"
await grep -q "^Executable=sz:" "$tmp/config/LocalMachine.settings"
kill "$pid"
await_end
wait "$pid"
grep -q "^Executable=sz:$zubo$" "$tmp/config/LocalMachine.settings" || fail "the game did not register itself"

run_to_end "$saver" /s
[ "$rc" -eq 0 ] || fail "the launcher failed"
grep -q "^No User Profile" "$tmp/user/ScrError.txt" || fail "the game did not run as the screen saver"
grep -q "SCRNSAVE.EXE=sz:/usr/bin/stars$" "$tmp/config/CurrentUser.settings" ||
    fail "the previous screen saver was not put back"
echo "PASS: the launcher runs the game as the screen saver, which restores the previous one"
