#!/bin/sh
# The leak report is a developer's, never in the player's folder: a second copy started from
# another login (its own runtime and state folders) hands its replay to the running copy and ends,
# and its report is in its own state folder ($XDG_STATE_HOME/zubo/mem_leaks.txt); the running
# copy's goes to its state folder as it ends. The player's folder holds none.
# Usage: sh on_xvfb.sh sh zubo_leak_report.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export XDG_STATE_HOME="$tmp/state"
zubo_start -testlog
zubo_loaded            # the running copy in its loop, taking hand-overs

mkdir -p "$tmp/runtime2"
XDG_RUNTIME_DIR="$tmp/runtime2" XDG_STATE_HOME="$tmp/state2" "$zubo" "-replay=$tmp/game.zubo" >"$tmp/log2" 2>&1 &
pid2=$!
await_end "$pid2"
wait "$pid2" || { kill "$pid"; fail "the second copy ended with $?"; }
await grep -q "Replay handed over: $tmp/game.zubo\$" "$tmp/log"
[ ! -e "$tmp/user/mem_leaks.txt" ] || { kill "$pid"; fail "the second copy wrote its leak report into the player's folder"; }
grep -q "^Memory Leak Report for " "$tmp/state2/zubo/mem_leaks.txt" ||
    { kill "$pid"; fail "the second copy's leak report is not in its state folder"; }
zubo_close
[ ! -e "$tmp/user/mem_leaks.txt" ] || fail "the running copy wrote its leak report into the player's folder"
grep -q "^Memory Leak Report for " "$tmp/state/zubo/mem_leaks.txt" || fail "no leak report in the state folder"
echo "PASS: each copy's leak report is in its own state folder, none in the player's"
