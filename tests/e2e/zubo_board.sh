#!/bin/sh
# Runs the real program with one named player, picks the first level in quick
# play, fires a shot and shoots the board with F11 before and after the shot;
# then leaves for the main menu through the board's menu button and its
# options. The pictures are kept in the artifact folder for people to look at;
# the run fails when no board is reached, a shot is not written, the board does
# not change after the click, the board writes a thumbnail of its own into the
# player's folder (the level's thumbnail comes with the game), or the program
# ends.
# Usage: sh on_xvfb.sh sh zubo_board.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$artifacts"
zubo_one_player

zubo_start -testlog
zubo_first_level
zubo_shoot board_start
[ ! -e "$tmp/user/levels/cached_thumbnails" ] || fail "a thumbnail that came with the game was written again"
await_open "Choose Character"
press_reported Play    # the character offered
await_closed "Choose Character"
await_aim
move 420 300           # aim down and a little to the right
pause 0.5              # the launcher turns to the pointer
zubo_shoot board_aiming
fire 420 300
zubo_shoot board_shot
cmp -s "$artifacts/board_aiming.png" "$artifacts/board_shot.png" && fail "the picture did not change with the shot"
board_menu             # the board's menu button: the options
zubo_shoot board_options
leave_to_menu          # Main Menu: the board goes
zubo_shoot main_menu_after_board
zubo_close
echo "PASS: a level was started from the level picker and a shot fired"
