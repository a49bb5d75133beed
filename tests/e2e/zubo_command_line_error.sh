#!/bin/sh
# A command line the program cannot take, or one it answers and ends on (-version=1), ends the
# run from inside its start. A mistyped option shows its error in the fatal-error box (and on
# standard error) and, the box answered, ends with exit code 2; the version is printed and the
# run ends with 0. Neither prints a leak report or writes one into the state folder: what the
# start made is still alive then by design, nothing leaked.
# The same option with no display at all ends the same way, its line alone on standard error.
# Usage: sh on_xvfb.sh sh zubo_command_line_error.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export XDG_STATE_HOME="$tmp/state"
report="$tmp/state/zubo/mem_leaks.txt"

"$zubo" -nosuchoption=5 >"$tmp/log" 2>&1 &
pid=$!
what="the fatal-error box of -nosuchoption=5"
await fatal_box_shown
"$python" "$here/x11_window.py" keys "$(fatal_box)" Return || fail "could not answer the box"
await_end
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 2 ] || fail "-nosuchoption=5 ended with $rc"
[ "$(grep -c "FATAL ERROR: Invalid command line parameter: -nosuchoption$" "$tmp/log")" -eq 1 ] ||
    fail "-nosuchoption=5 did not print its error line once"
grep -q "Leak" "$tmp/log" && fail "-nosuchoption=5 printed a leak report:
$(cat "$tmp/log")"
[ ! -e "$report" ] || fail "-nosuchoption=5 wrote a leak report into the state folder"
grep -q "Product: \|BuildNum: \|BuildDate: " "$tmp/log" && fail "-nosuchoption=5 printed the start's lines:
$(cat "$tmp/log")"

# With no display at all the option is read first: its one line, exit code 2, no leak report.
(unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; run_to_end "$zubo" -nosuchoption=5; exit "$rc")
rc=$?
[ "$rc" -eq 2 ] || fail "-nosuchoption=5 without a display ended with $rc:
$(cat "$tmp/log")"
[ "$(grep -c . "$tmp/log")" -eq 1 ] && grep -q "Invalid command line parameter: -nosuchoption$" "$tmp/log" ||
    fail "-nosuchoption=5 without a display did not print its one line:
$(cat "$tmp/log")"
[ ! -e "$report" ] || fail "-nosuchoption=5 without a display wrote a leak report into the state folder"

run_to_end "$zubo" -version=1
[ "$rc" -eq 0 ] || fail "-version=1 ended with $rc"
grep -q "^Product: Zubo$" "$tmp/log" || fail "-version=1 printed no version"
grep -q "Leak" "$tmp/log" && fail "-version=1 printed a leak report:
$(cat "$tmp/log")"
[ ! -e "$report" ] || fail "-version=1 wrote a leak report into the state folder"
echo "PASS: a mistyped option (with a display and without) and -version=1 ended at their start without a leak report"
