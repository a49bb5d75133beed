#!/bin/sh
# Starts the real program on the X virtual X server, checks that it opened
# its 800x600 window, lets it run for a second, asks the window to close and
# expects a clean shut-down: exit code 0, the run statistics, the settings
# saved with "InProgress" back at 0, and the demo it recorded saved in the
# player's folder, which did not exist before (a fresh install). A second copy
# started meanwhile hands over to the first and ends with 0. A last run whose
# settings cannot be saved says so once and ends with 3. A failure that comes
# only at the end is said in a message box whose lines fit the screen; a
# request to end the program (SIGTERM) ends the box and the run, and a program
# killed outright takes its box with it.
# Usage: sh on_xvfb.sh sh zubo_window_close.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
zubo_start -record -testlog
zubo_loaded
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"

# A second copy hands over to the running one and ends with 0 at once.
"$zubo" >"$tmp/log2" 2>&1 &
pid2=$!
await_end "$pid2"
wait "$pid2" || fail "the second copy ended with $?"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended when the second started"

zubo_close
grep -q "Update Count" "$tmp/log" || fail "no run statistics"
grep -q "^InProgress=dword:0" "$tmp/config/LocalMachine.settings" || fail "settings not saved"
[ -s "$tmp/user/ombrix.dmo" ] || fail "the recorded demo was not saved"

# Settings that cannot be saved (a file stands where their folder should be)
# are reported once, with the reason, and the run ends with exit code 3.
: >"$tmp/blocked"
ZUBO_CONFIG_DIR="$tmp/blocked/config"
log="$tmp/log3"
zubo_start -testlog
# The game tells the player in its own window once it runs; closed before its first update, it
# could only say so in a message box at the end, which nobody here answers.
zubo_loaded
zubo_close 3
[ "$(grep -c "Not saved: Unable to lock $tmp/blocked/config/LocalMachine.settings: Not a directory" "$tmp/log3")" -eq 1 ] ||
    fail "the failed settings save was not reported exactly once"

# The settings' folder is taken away while the game runs: the save at the end fails, after the
# window has closed, and a message box says so. Its lines are wrapped to the screen (1280 pixels
# wide here): the box takes at most half of it.
# The box bears the window's title; it alone has no class.
box_width() {
    xwininfo -root -tree 2>/dev/null |
        awk -v box="\"$title\": ()" 'index($0, box) { split($(NF - 1), size, "x"); print size[1]; exit }'
}
box_shown() { [ -n "$(box_width)" ]; }
box_gone() { ! box_shown; }
for signal in TERM KILL; do
    log="$tmp/log-$signal"
    ZUBO_CONFIG_DIR="$tmp/config-$signal"
    zubo_start -testlog
    zubo_loaded
    mv "$ZUBO_CONFIG_DIR" "$ZUBO_CONFIG_DIR.gone"
    : >"$ZUBO_CONFIG_DIR"
    "$python" "$here/close_window.py" "$window" || fail "could not send the close request"
    what="the message box"
    await box_shown
    [ "$(box_width)" -le 640 ] || fail "the message box is $(box_width) pixels wide"
    kill -"$signal" "$pid"
    await_end
    wait "$pid"
    rc=$?
    expected=3
    [ "$signal" = TERM ] || expected=137
    [ "$rc" -eq "$expected" ] || fail "exit code $rc after SIG$signal at the message box"
    # The box goes with the program.
    pid=""
    what="the message box to go with the program"
    await box_gone
done
grep -q "Your progress could not be saved: " "$tmp/log-TERM" || fail "the message box's text was not logged"
echo "PASS: window opened, ran, closed cleanly"
