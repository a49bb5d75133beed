#!/bin/sh
# A duel against the computer, its second player never named: the opponent goes by "Computer" on
# its plate and in the results ("Computer Wins!"), not by the name a friend would be given.
# Usage: sh on_xvfb.sh sh zubo_duel_computer.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config" "$artifacts"
zubo_one_player

zubo_start -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
keys ctrl+alt+d        # developer keys on: F11 shoots
keys u                 # every stage open: Duel is open
click 683 379          # Duel
await_screen LevelScreen
click 140 170          # the first level
await_open "Duel Rules"
press_reported Continue
await_open "Two Player Selection"
click 400 213          # Play Computer
press_reported Play
await_closed "Two Player Selection"
await_log "Duel: "
shoot duel_computer_plate
duel=$(log_lines | sed -n 's/^\(zubo: \)\{0,1\}Duel: //p' | tail -n 1)
[ "$duel" = "Tester against Computer" ] || fail "the duel against the computer was between $duel"
zubo_close
echo "PASS: the computer opponent of a duel is called Computer"
