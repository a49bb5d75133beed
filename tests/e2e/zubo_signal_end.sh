#!/bin/sh
# An end that the system asks for (SIGTERM, as a logout or a service manager
# sends it) while the settings cannot be saved: the program shows no message
# box, which nobody would answer, and ends at once; the failure still goes to
# standard error and to the exit code (3).
# Usage: sh on_xvfb.sh sh zubo_signal_end.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"

# Boxes bear the window's title and no class.
box_shown() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\": ()"; }

zubo_start -testlog
zubo_loaded
# The settings' folder goes while the game runs: the save at the end fails.
mv "$ZUBO_CONFIG_DIR" "$ZUBO_CONFIG_DIR.gone"
: >"$ZUBO_CONFIG_DIR"
kill -TERM "$pid"
# Until the program ends or shows a box; a program that does neither within three minutes hangs.
waited=0
while kill -0 "$pid" 2>/dev/null && ! box_shown; do
    waited=$((waited + 1))
    [ "$waited" -lt 1800 ] || { kill -KILL "$pid"; fail "the program did not end within 3 minutes of SIGTERM"; }
    sleep 0.1
done
if box_shown; then
    kill -KILL "$pid"
    fail "a message box waits for an answer at the end SIGTERM asked for"
fi
wait "$pid"
rc=$?
[ "$rc" -eq 3 ] || fail "exit code $rc"
grep -q "Your progress could not be saved: " "$tmp/log" || fail "the failed save was not logged"
echo "PASS: SIGTERM ends the program without a box, with the failed save logged and exit code 3"
