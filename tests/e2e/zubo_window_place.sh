#!/bin/sh
# The window comes back where it stood, under a window manager that frames it: a first start
# places it; switched to full screen and back (under openbox) and left through Quit, it comes back
# at the next start, and at the one after, at the same place of the screen; moved by the player,
# it comes back where it was moved to. The screen is kept at each start in the artifact folder for
# people to look at.
# The manager is openbox (it puts a window's frame at the place the window asks for), twm (it
# does too, but tells the programs nothing of its frames) or client-place (client_place_wm.py:
# it puts the client area at that place).
# Usage: sh on_xvfb.sh sh zubo_window_place.sh <path of zubo> <artifact folder> [manager]
set -u
zubo=$1
artifacts=$2
manager=${3:-openbox}
here=$(dirname "$0")
tmp=$(mktemp -d)
wm=""
trap '[ -z "$wm" ] || kill "$wm"; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
case $manager in
    twm) window_manager=twm ;;
    client-place) window_manager="$python $here/client_place_wm.py" ;;
esac
mkdir -p "$artifacts"
zubo_one_player
start_window_manager
screen=$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')

# Where the window's picture stands on the screen ("X Y"), as the X server has it.
place_of() { xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}'; }
# Starts the program, waits for its loading screen at rest, keeps the screen as $1.png and sets
# place to where the window stands.
start_and_note() {
    zubo_start -testlog
    zubo_loaded
    place=$(place_of)
    "$python" "$here/x11_window.py" save "$(xwininfo -root | awk '/Window id:/ {print $4; exit}')" "$artifacts/$1.png" ||
        fail "could not keep the screen as $1"
}
# Starts the program again and expects its window where it stood ($1; $2 names the picture).
comes_back_at() {
    start_and_note "$2"
    [ "$place" = "$1" ] || { kill "$pid"; fail "the window came back at $place, not at $1 where it stood ($2)"; }
}

start_and_note 1_first_start
first=$place
# Full screen and back: the window stands where it stood.
if [ "$manager" = openbox ]; then
    keys alt+Return
    what="the window full screen"
    await window_shown "$title" "$screen"
    keys alt+Return
    what="the window back from full screen"
    await window_shown "$title" 800x600
    [ "$(place_of)" = "$first" ] || { kill "$pid"; fail "back from full screen at $(place_of), not at $first"; }
fi
# Left through Quit on the main menu.
click 300 462                  # Play
await_screen MainMenu
press_reported Quit
await_open "Quit Zubo?"
press_reported Yes
await_end
wait "$pid" || fail "exit code $? after Quit"
comes_back_at "$first" 2_second_start
zubo_close
comes_back_at "$first" 3_third_start

# Moved by the player (as a window manager moves it), the window comes back where it was moved to.
"$python" "$here/x11_scale.py" place "$window" 100 80 800 600 || { kill "$pid"; fail "could not move the window"; }
moved() { [ "$(place_of)" != "$first" ]; }
what="the window moved from $first"
await moved
moved_to=$(place_of)
zubo_close
comes_back_at "$moved_to" 4_after_a_move
zubo_close
comes_back_at "$moved_to" 5_after_a_move_again
zubo_close
echo "PASS: the window came back where it stood, at $first and, moved, at $moved_to"
