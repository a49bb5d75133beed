#!/bin/sh
# Plays an installed game (zubo_installed.sh mounts its folder read-only and covers the build
# folder): it finds its content from its own folder, starts with one named player, reaches the
# main menu, starts a level and fires a shot, leaves for the main menu and is quit there through
# its Quit button, ending with exit code 0. The player's files are written in the player's
# folder, and nothing can be written beside the program.
# Usage: sh zubo_installed_play.sh <path of the installed zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
unset ZUBO_CONTENT_DIR
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config"
zubo_one_player
touch "$(dirname "$zubo")/written" 2>/dev/null && fail "the installed programs' folder can be written"

zubo_start -testlog
zubo_first_level       # the main menu, Quick Play and its first level
await_open "Choose Character"
press_reported Play
await_closed "Choose Character"
await_aim
orange_peg || fail "no orange peg found"
fire $spot             # at an orange peg
await_shot_end
board_menu
leave_to_menu
[ "$(rested "Leave Game?")" -ge 1 ] || fail "leaving after a shot asked nothing"
click 47 562           # Quit
await_dialog "Quit Zubo?"
press_reported Yes
await_end
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after Quit"
[ -s "$tmp/user/userdata/user1.dat" ] || fail "the player's profile was not saved in the player's folder"
grep -q "^InProgress=dword:0" "$tmp/config/LocalMachine.settings" || fail "the settings were not saved"
echo "PASS: the installed game found its content, played a level and quit from a read-only folder"
