#!/bin/sh
# A second copy started with a replay hands it to the running copy: it ends
# with exit code 0 at once, and the running copy takes the replay's name from
# the player's folder (the hand-over file is gone) and keeps running. The copies
# are one because they share the player's folder, whatever their runtime
# folders: the second runs with a runtime folder of its own.
# Usage: sh on_xvfb.sh sh zubo_replay_handover.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
zubo_start -testlog
zubo_loaded

mkdir -p "$tmp/runtime2"
XDG_RUNTIME_DIR="$tmp/runtime2" "$zubo" "-replay=$tmp/game one.zubo" >"$tmp/log2" 2>&1 &
pid2=$!
await_end "$pid2"
wait "$pid2" || fail "the second copy ended with $?"
await test ! -e "$tmp/user/replayfile.txt"
await grep -q "Replay handed over: $tmp/game one.zubo\$" "$tmp/log"
zubo_close
echo "PASS: the replay was handed to the running copy"
