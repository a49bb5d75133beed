#!/bin/sh
# An install with one picture missing from a group that the loading thread
# loads ("Game"): the game shows the error in its fatal-error box while its
# window still stands, waits for the player to read it, and ends with exit
# code 1 once the box is answered.
# Usage: sh on_xvfb.sh sh zubo_damaged_install.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"

# The built content, linked file by file, without one picture of "Game".
missing=images/game/hat.png
cp -rs "$(cd "$(dirname "$zubo")/data" && pwd)" "$tmp/content"
rm "$tmp/content/$missing" || fail "the content has no $missing"
export ZUBO_CONTENT_DIR="$tmp/content"

zubo_start -testlog
await fatal_box_shown
grep -q "^\(zubo: \)\{0,1\}FATAL ERROR: Failed to load image: $missing$" "$tmp/log" ||
    { kill "$pid"; fail "the box does not say which picture is missing"; }
# The program waits for the player.
kill -0 "$pid" 2>/dev/null || fail "the program ended while its box was shown"
"$python" "$here/x11_window.py" keys "$(fatal_box)" Return || { kill "$pid"; fail "could not answer the box"; }
await_end
wait "$pid"
rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc"
echo "PASS: a damaged install says what is missing and ends with exit code 1"
