#!/bin/sh
# The screenshot tour of the help's eight pages (reached from the main menu's
# options), the challenge pages, a challenge with its character dialog, and a duel against the
# computer: its rules, the players' dialog and the computer's turn. Every stop
# is shot with F11 into the artifact folder for people to look at; the run
# fails when a stop is not shot or the program ends on the way.
# Usage: sh on_xvfb.sh sh zubo_tour_menus.sh <path of zubo> <artifact folder>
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
keys ctrl+alt+d        # developer keys on: F11 shoots
click 300 462          # Play
await_screen MainMenu
click 328 577          # Options
await_open OPTIONS
press_reported Help    # Help, with its pages
await_screen HelpScreen
shoot 50_help_page1
for page in 2 3 4 5 6 7 8; do
    click 466 574      # Next
    shoot 50_help_page$page
done
click 770 575          # OK
await_screen MainMenu
press_reported Done
await_closed OPTIONS
keys u                 # every stage open
click 688 521          # Challenges
await_screen TrophyScreen
shoot 51_challenges
click 454 567          # Next: a page of three challenges, two windows empty
shoot 51_challenges_page2
for page in 3 4 5; do
    click 454 567      # Next
done
shoot 51_challenges_page5   # challenges of three levels: their pictures' collages
for page in 4 3 2 1; do
    click 338 567      # Back (the pages change at once)
done
click 140 170          # the first challenge
await_open "Choose Character"
shoot 51_challenge_start
press_reported Play
await_closed "Choose Character"
await_aim
shoot 52_challenge_level
board_menu
leave_to_menu          # Main Menu
click 683 379          # Duel
await_screen LevelScreen
click 140 170          # the first level
await_open "Duel Rules"
shoot 53_duel_rules
press_reported Continue
await_open "Two Player Selection"
shoot 54_duel_players
click 400 213          # Play Computer
click 400 277          # Hard
shoot 55_duel_computer
press_reported Play
await_closed "Two Player Selection"
fire 400 500           # the player's shot (the computer may have begun the duel)
computer=$(count "Shot fired: player 2 ")
await_log "Shot fired: player 2 " $((computer + 1))
pause 1                # the computer's ball on its way
zubo_shoot 56_duel_computer_turn
await_shot_end
zubo_shoot 57_duel_after_computer
zubo_close
echo "PASS: the help's pages, a challenge and a duel were shot"
