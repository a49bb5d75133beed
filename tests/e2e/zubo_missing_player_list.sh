#!/bin/sh
# The players' list (userdata/users.dat) gone beside a player's file and saved game: lost, or
# never written after a damaged list was moved aside (a full disk, a kill). A quick-play game with
# a score is left for the main menu (saved); the list is then removed. The next start lists the
# player again from their files under the name their saved game carries, and tells so ("File
# Missing"); Play goes to the main menu, never to the new player's certificate, and Quick Play
# offers the saved game; the start after that finds the list saved, naming the player. The list
# lost once more, a run ended by SIGTERM before its notice leaves the notice for the next start.
# Usage: sh on_xvfb.sh sh zubo_missing_player_list.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config"
zubo_one_player
list="$tmp/user/userdata/users.dat"
saved="$tmp/user/userdata/arcade1.sav"

log="$tmp/log-1"
zubo_start -testlog
zubo_first_level
await_open "Choose Character"
press_reported Play    # the character offered
await_closed "Choose Character"
await_aim
orange_peg || fail "no orange peg found"
fire $spot             # at an orange peg
await_shot_end
board_menu
leave_to_menu          # Main Menu: the game with its score is saved
await test -s "$saved"
zubo_close
[ -s "$tmp/user/userdata/user1.dat" ] || fail "the player's file was not saved"

rm "$list"
log="$tmp/log-2"
zubo_start -testlog
zubo_loaded
await_dialog "File Missing"  # told, as a damaged list is
grep -q "1 player is listed again from their files" "$log" || fail "the player was not listed again"
press_reported OK
await_closed "File Missing"
play_to_menu_or_certificate
screen_is MainMenu || fail "the start without a list asked for a new player"
[ "$(rested "File Kept")" -eq 0 ] || fail "a missing list was told as one kept aside"
click 683 237          # Quick Play: the saved game is offered
await_dialog "Continue Game?"
zubo_close
[ -s "$list" ] || fail "the list made again was not saved"
grep -q "Tester" "$list" || fail "the list made again does not name Tester"

log="$tmp/log-3"
zubo_start -testlog
zubo_loaded
play_to_menu_or_certificate
screen_is MainMenu || fail "the second start asked for a new player"
! grep -q "listed again" "$log" || fail "the second start listed the players again"
zubo_close

# Lost again, and this time the run is ended by the system (SIGTERM, as the end of a session
# sends it) once the list made again is saved, before its notice could be answered: the next
# start tells it, and the start after that no more.
rm "$list"
log="$tmp/log-4"
zubo_start -testlog
what="the list made again"
await test -s "$list"
kill -TERM "$pid"
await_end
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after SIGTERM"
log="$tmp/log-5"
zubo_start -testlog
zubo_loaded
await_dialog "File Missing"
! grep -q "listed again" "$log" || fail "the start after SIGTERM listed the players again"
press_reported OK
await_closed "File Missing"
zubo_close
log="$tmp/log-6"
zubo_start_to_menu_without "File Missing" "the start after the notice was answered asked for a new player" \
    "the notice answered at the start before was told again"
zubo_close
echo "PASS: without its list, the player and their saved game were listed again, and the list saved; a run ended before its notice left it for the next start"
