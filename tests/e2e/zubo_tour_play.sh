#!/bin/sh
# The second screenshot tour, from a new player: the certificate, the
# adventure's stage introduction, the pause, the lucky spin wheel, the
# continue question of a level left half played, a level played into the
# fever (one orange peg left and a ball dropped on it, through the developer
# keys), the level's end and the quit question. Every stop is shot with F11
# into the artifact folder for people to look at; the run fails when a stop is
# not shot or the program ends on the way.
# Usage: sh on_xvfb.sh sh zubo_tour_play.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config" "$artifacts"

zubo_start -testlog
zubo_loaded
keys ctrl+alt+d        # developer keys on: F11 shoots, b drops a ball
click 300 462          # Play: no player yet, the certificate
await_open "NEW USER"
keys shift+t e s t e r
shoot 30_certificate
keys Return            # the seal: a new player starts the adventure
await_dialog "Welcome to Zubo"
shoot 31_stage_dialog
press_reported OK
await_closed "Welcome to Zubo"
await_aim
keys space             # the pause
shoot 32_paused
keys space
keys ctrl+s            # the lucky spin wheel
await_dialog "Lucky Spin!"
shoot 33_lucky_spin
pause 6                # the wheel turns and stops on its prize
zubo_shoot 34_lucky_spin_prize
await_closed "Lucky Spin!"
# A shot straight down; the board's menu opens while it is still ending, its points not banked:
# the shot fired is a game to keep all the same.
fire 400 560
board_menu
shoot 35_board_menu
leave_to_menu          # Main Menu: "Leave Game?", and the level is kept as a saved game
grep -q "^\(zubo: \)\{0,1\}Game left: kept$" "$tmp/log" || fail "the game left was not kept"
shoot 36_main_menu
click 688 92           # Adventure: the saved game offered
await_dialog "Continue Game?"
shoot 37_continue_question
press_reported "Restart Level"
await_dialog "Welcome to Zubo" 2
press_reported OK      # past the stage's introduction again
await_closed "Welcome to Zubo"
await_aim
keys ctrl+1            # one orange peg left, on the right
# The picture comes from a frame drawn after the key: the window shows the peg alone. A ball
# dropped onto it, found by its colour: the fever.
zubo_shoot 38_one_orange_left
# The level's opening words may still be up, "orange" in orange letters, and the last peg glows
# for a moment at a time: the peg is the orange patch of at least 12 pixels a side, looked for
# until the glow lets it show.
tries=0
until spot=$("$python" "$here/x11_window.py" peg "$window" e77d19 90 60 720 570 12); do
    tries=$((tries + 1))
    if [ "$tries" -ge 50 ]; then
        "$python" "$here/x11_window.py" save "$window" "$artifacts/no_orange_peg.png"
        fail "no orange peg found after Ctrl+1 in 50 looks (the window is no_orange_peg.png)"
    fi
    pause 0.1
done
point ${spot% *} $((${spot#* } - 15))
keys b                 # dropped where the game has the pointer
await_log "Shot fired: " 2
pause 0.3
zubo_shoot 38_last_peg
pause 1.5
zubo_shoot 39_fever
pause 2
zubo_shoot 40_fever_holes
pause 3
zubo_shoot 41_fever_end
await_dialog "Level C[a-z]*!"
pause 3                # the score counted up
zubo_shoot 42_level_end
press_reported "Main Menu"
await_screen MainMenu
click 47 562           # Quit
await_dialog "Quit Zubo?"
shoot 43_quit_question
press_reported No
await_closed "Quit Zubo?"
zubo_close
echo "PASS: the tour of a new player's adventure was shot"
