#!/bin/sh
# The leak report is a developer's, never in the player's folder and never a failed save:
# - a second copy started beside the running one (the same player's, runtime and state folders)
#   hands its replay over and ends without a report, so the state folder they share holds none
#   while the running copy runs; one from another login (its own runtime and state folders) leaves
#   none in its own state folder either. The running copy's report goes to its state folder
#   ($XDG_STATE_HOME/zubo/mem_leaks.txt) as it ends. The player's folder holds none.
# - with the state folder unwritable ($ZUBO_STATE_DIR under a file) and the player's data saved,
#   the run ends with exit code 0, its log saying why the report is missing.
# Usage: sh on_xvfb.sh sh zubo_leak_report.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export XDG_STATE_HOME="$tmp/state"
report="$tmp/state/zubo/mem_leaks.txt"
zubo_start -testlog
zubo_loaded            # the running copy in its loop, taking hand-overs

# Starts a second copy with the environment assignments given, handing over the replay $1.
second_copy() {
    replay=$1
    shift
    env "$@" "$zubo" "-replay=$replay" >"$tmp/log2" 2>&1 &
    pid2=$!
    await_end "$pid2"
    wait "$pid2" || fail "the second copy ended with $?"
    what="the hand-over of $replay"
    await grep -q "Replay handed over: $replay\$" "$tmp/log"
}
second_copy "$tmp/game.zubo"
[ ! -e "$report" ] || fail "the second copy wrote its leak report into the state folder it shares with the running copy"
mkdir -p "$tmp/runtime2"
second_copy "$tmp/other.zubo" XDG_RUNTIME_DIR="$tmp/runtime2" XDG_STATE_HOME="$tmp/state2"
[ ! -e "$tmp/state2/zubo/mem_leaks.txt" ] || fail "the second copy from another login wrote a leak report"
[ ! -e "$tmp/user/mem_leaks.txt" ] || fail "a second copy wrote its leak report into the player's folder"
zubo_close
[ ! -e "$tmp/user/mem_leaks.txt" ] || fail "the running copy wrote its leak report into the player's folder"
grep -q "^Memory Leak Report for " "$report" || fail "no leak report in the state folder"

# The state folder cannot be made: the report is missing, and that is no failed save.
: >"$tmp/blocked"
log="$tmp/log3"
export ZUBO_STATE_DIR="$tmp/blocked/zubo"
zubo_start -testlog
zubo_loaded
zubo_close 0
grep -q "The leak report could not be written: .*Not a directory" "$log" || fail "the log does not say why the report is missing"
grep -q "^\(zubo: \)\{0,1\}Not saved: " "$log" && fail "the leak report counted as a failed save"
echo "PASS: only the running copy wrote a leak report, into its state folder; an unwritable state folder changed no exit code"
