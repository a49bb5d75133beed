#!/bin/sh
# A second copy started with a replay hands it to the running copy: it ends
# with exit code 0 at once, and the running copy takes the replay's name from
# the player's folder (the hand-over file is gone), answers it (this one is no
# replay: "Replay Load Error") and keeps running. The copies are one because
# they share the player's folder, whatever their runtime folders: the second
# runs with a runtime folder of its own. Then three copies hand their replays
# over in a burst: each is answered in turn, the next once the player has
# closed the message of the one before.
# Usage: sh on_xvfb.sh sh zubo_replay_handover.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
zubo_one_player
zubo_start -testlog
zubo_loaded

mkdir -p "$tmp/runtime2"
XDG_RUNTIME_DIR="$tmp/runtime2" "$zubo" "-replay=$tmp/game one.zubo" >"$tmp/log2" 2>&1 &
pid2=$!
await_end "$pid2"
wait "$pid2" || fail "the second copy ended with $?"
await test ! -e "$tmp/user/replayfile.txt"
await grep -q "Replay handed over: $tmp/game one.zubo\$" "$tmp/log"
await_dialog "Replay Load Error"
press_reported OK
await_closed "Replay Load Error"

# Three replays handed over at once, none of them a replay.
copies=""
for n in 1 2 3; do
    printf 'not a replay %s' "$n" >"$tmp/burst $n.zubo"
    "$zubo" "-replay=$tmp/burst $n.zubo" >"$tmp/log-copy$n" 2>&1 &
    copies="$copies $!"
done
for copy in $copies; do
    await_end "$copy"
    wait "$copy" || fail "a second copy ended with $?"
done
# Each message is the same dialog, and the next comes to rest soon after the one before closes:
# the wait is for the nth close, not for no message open (which the next one would hold up).
closes() { count "Dialog [0-9]* \"Replay Load Error\" closed"; }
closed_reach() { [ "$(closes)" -ge "$1" ]; }
for n in 2 3 4; do
    await_dialog "Replay Load Error" "$n"
    point 20 20            # each message's OK comes under the pointer: reached anew, as a hand does
    press_reported OK
    what="the close of message $n, \"Replay Load Error\" (closes so far: $(closes))"
    await closed_reach "$n"
done
zubo_close
for n in 1 2 3; do
    [ "$(grep -c "The replay could not be read: .*burst $n.zubo" "$tmp/log")" -eq 1 ] ||
        fail "the replay \"burst $n.zubo\" was not answered once"
done
echo "PASS: the replay was handed to the running copy, and three handed at once were each answered"
