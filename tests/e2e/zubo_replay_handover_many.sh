#!/bin/sh
# Twenty copies started with a replay each, all at once, hand their replays to the running copy:
# each ends with exit code 0, and the running copy takes every one of the twenty names (the log
# says each once) and leaves no hand-over file behind.
# Usage: sh on_xvfb.sh sh zubo_replay_handover_many.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
zubo_start -testlog
zubo_loaded            # the running copy in its loop, taking hand-overs

copies=""
for n in $(seq 1 20); do
    "$zubo" "-replay=$tmp/game $n.zubo" >"$tmp/log-copy$n" 2>&1 &
    copies="$copies $!"
done
for copy in $copies; do
    await_end "$copy"
    wait "$copy" || { kill "$pid"; fail "a second copy ended with $?"; }
done
no_handover_left() { ! ls "$tmp/user" | grep -q '^replayfile'; }
what="every hand-over file taken"
await no_handover_left
zubo_close
for n in $(seq 1 20); do
    [ "$(grep -c "Replay handed over: $tmp/game $n.zubo\$" "$tmp/log")" -eq 1 ] ||
        fail "the replay \"game $n.zubo\" was not taken once"
done
echo "PASS: the twenty replays were each handed to the running copy"
