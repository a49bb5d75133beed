#!/bin/sh
# A continued game survives a crash: a quick-play game with a score is left for the main menu
# (saved), offered and continued; the program is then killed outright before the game is saved
# again. The next start offers the same game again, and Continue plays it.
# Usage: sh on_xvfb.sh sh zubo_continue_after_kill.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config"
zubo_one_player
saved="$tmp/user/userdata/arcade1.sav"

zubo_start -testlog
zubo_first_level
await_dialog "Choose Character"
pause 2                # the dialog waits for the player
press_reported Play    # the character offered
pause 3
for shot in 1 2; do
    orange_peg || { kill "$pid"; fail "no orange peg found"; }
    move $spot         # aim at an orange peg
    pause 0.5
    click $spot        # fire
    pause 12           # the shot and the ball's way back
done
click 40 560           # the board's menu
pause 1.5
leave_to_menu          # Main Menu: the game with its score is saved
[ "$(rested "Leave Game?")" -ge 1 ] || { kill "$pid"; fail "no shot was fired"; }
await test -s "$saved"
cp "$saved" "$tmp/left.sav"
click 683 237          # Quick Play: the saved game is offered
await_dialog "Continue Game?"
press_reported Continue
await test -s "$saved.resumed"
[ ! -e "$saved" ] || { kill "$pid"; fail "the continued game is still offered"; }
pause 1
kill -KILL "$pid"
wait "$pid"

log="$tmp/log2"
zubo_start -testlog
zubo_loaded
click 300 462          # Play
pause 1.5
click 683 237          # Quick Play: offered again
await_dialog "Continue Game?"
grep -q "A game left before its next save is offered again: userdata/arcade1.sav" "$log" ||
    { kill "$pid"; fail "the game was not put back"; }
cmp -s "$tmp/left.sav" "$saved" || { kill "$pid"; fail "the game came back changed"; }
press_reported Continue
await test ! -e "$saved"
await test -s "$saved.resumed"
zubo_close
echo "PASS: a continued game cut short by a kill was offered again at the next start"
