#!/bin/sh
# The screenshot tour: runs the real program with one named player and visits
# the loading screen, the main menu and its dialogs (the players with the
# certificate over them), then a level from quick
# play: a shot, the fever's letters, banners and bonus holes, the board's
# options, the level won and its end, the character dialog and the lucky spin
# wheel (the last ones through the developer keys). Every stop is shot with F11
# into the artifact folder for people to look at; the run fails when a stop is
# not shot or the program ends on the way.
# Usage: sh on_xvfb.sh sh zubo_tour.sh <path of zubo> <artifact folder>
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
shoot 01_loading
click 300 462          # Play
await_screen MainMenu
shoot 02_main_menu
click 328 577          # Options
await_open OPTIONS
shoot 03_options
click 405 264          # Colorblind Mode ticked
shoot 03_options_ticked
click 405 264          # and unticked
press_reported Done
await_closed OPTIONS
shoot 04_after_options
click 390 182          # "If this is not you": the players
await_dialog "WHO ARE YOU?"
shoot 05_players
press_reported "Create New User"
await_dialog "NEW USER"
shoot 05_players_certificate
press_reported Cancel  # the certificate's: back to the players
await_dialog "WHO ARE YOU?" 2
press_reported Cancel
await_closed "WHO ARE YOU?"
click 480 577          # Replays
await_open "Show Replay"
shoot 06_replays
keys Escape
await_closed "Show Replay"
keys u                 # every stage open
click 683 237          # Quick Play
await_screen LevelScreen
click 140 170          # the first level
await_screen Board
await_open "Choose Character"
shoot 10_board_start
press_reported Play    # the character chosen for the quick play
await_closed "Choose Character"
await_aim
move 420 300           # aim down and a little to the right
shoot 11_board_aiming
fire 420 300
pause 0.6              # the ball on its way
zubo_shoot 12_board_shot
pause 5                # the shot plays on
keys A                 # the extreme fever's letters
pause 0.4
zubo_shoot 13_fever_letters
pause 3
keys a                 # the fever's banners
pause 0.4
zubo_shoot 14_fever_banners
pause 3
keys ctrl+f            # the fever's bonus holes in the field
shoot 15_fever_holes
keys ctrl+f
board_menu             # the board's menu button: the options
shoot 16_board_options
press_reported "Back To Game"
await_closed MENU
keys l                 # the level won
await_log "Level over: "
pause 1
zubo_shoot 17_level_won
await_dialog "Level Complete!"
shoot 18_level_end
done_shown=$(shown Done)
click 763 566          # the replay button: the last shot again, the level's end out of the way
await_button Done $((done_shown + 1))
shoot 18_level_end_replay
press_reported Done    # the level's end comes back
await_dialog "Level Complete!" 2
shoot 18_level_end_again
keys ctrl+c            # the character dialog, over the level's end
await_dialog "Choose Character" 2
shoot 19_character_dialog
press_reported Play    # back to the level's end
await_closed "Choose Character"
keys ctrl+s            # the lucky spin wheel
await_dialog "Lucky Spin!"
shoot 20_lucky_spin
zubo_close
echo "PASS: the tour was shot"
