#!/bin/sh
# A second copy started with a replay hands it to the running copy: it ends
# with exit code 0 at once, and the running copy takes the replay's name from
# the player's folder (the hand-over file is gone) and keeps running.
# Usage: sh on_xvfb.sh sh zubo_replay_handover.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
zubo_start
sleep 1

"$zubo" "-replay=$tmp/game one.zubo" >"$tmp/log2" 2>&1 &
pid2=$!
for i in $(seq 1 300); do
    kill -0 "$pid2" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid2" 2>/dev/null; then kill -9 "$pid2"; kill "$pid"; fail "the second copy kept running"; fi
wait "$pid2" || { kill "$pid"; fail "the second copy ended with $?"; }
for i in $(seq 1 300); do
    [ -e "$tmp/user/replayfile.txt" ] || break
    sleep 0.1
done
[ ! -e "$tmp/user/replayfile.txt" ] || { kill "$pid"; fail "the running copy did not take the replay"; }
kill -0 "$pid" 2>/dev/null || fail "the running copy ended"
# The running copy erases the hand-over file first and then logs the name.
for i in $(seq 1 300); do
    grep -q "Replay handed over: $tmp/game one.zubo\$" "$tmp/log" && break
    sleep 0.1
done
grep -q "Replay handed over: $tmp/game one.zubo\$" "$tmp/log" || { kill "$pid"; fail "the replay's name did not arrive"; }
zubo_close
echo "PASS: the replay was handed to the running copy"
