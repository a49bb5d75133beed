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
await_open "Choose Character"
press_reported Play    # the character offered
await_closed "Choose Character"
for shot in 1 2; do
    await_aim
    orange_peg || fail "no orange peg found"
    fire $spot         # at an orange peg
    await_shot_end     # the shot and the ball's way back
done
board_menu
leave_to_menu          # Main Menu: the game with its score is saved
[ "$(rested "Leave Game?")" -ge 1 ] || fail "no shot was fired"
await test -s "$saved"
cp "$saved" "$tmp/left.sav"
click 683 237          # Quick Play: the saved game is offered
await_dialog "Continue Game?"
press_reported Continue
await test -s "$saved.resumed"
[ ! -e "$saved" ] || fail "the continued game is still offered"
await_screen Board
kill -KILL "$pid"
wait "$pid"

log="$tmp/log2"
zubo_start -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
click 683 237          # Quick Play: offered again
await_dialog "Continue Game?"
grep -q "A game left before its next save is offered again: userdata/arcade1.sav" "$log" ||
    fail "the game was not put back"
cmp -s "$tmp/left.sav" "$saved" || fail "the game came back changed"
press_reported Continue
await test ! -e "$saved"
await test -s "$saved.resumed"
zubo_close
echo "PASS: a continued game cut short by a kill was offered again at the next start"
