#!/bin/sh
# Runs the real program with one named player: fires a shot in the first level of quick play,
# watches it again from the replay button, saves it from the replay panel through the replay file
# dialog, leaves for the main menu and plays the saved file from Replays there. The dialog, the
# panel and the replay are shot with F11 and kept in the artifact folder for people to look at;
# the run fails when the replay file is not written, the saved file does not play, or the program
# ends.
# Usage: sh on_xvfb.sh sh zubo_replay_files.sh <path of zubo> <artifact folder>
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
replays="$tmp/user/userdata/replays"
mkdir -p "$replays"
# Files already there that are no replays, one named in lower case: the proposed name is Replay5.
printf 'not a replay' >"$replays/broken.zubo"
printf 'not a replay' >"$replays/Replay4.zubo"

zubo_start -testlog
zubo_first_level
pause 1
click 560 498          # the character chosen
pause 3
zubo_shoot board
move 420 300
pause 0.5
click 420 300          # fire
pause 12               # the shot and the ball's way back
click 760 565          # the replay button: the shot again
pause 1.5
zubo_shoot replay_panel
click 762 560          # Save
pause 1.5
zubo_shoot replay_save_dialog
keys Return            # Save under the proposed name
pause 1.5
[ -s "$replays/Replay5.zubo" ] || { kill "$pid"; fail "the replay was not saved as Replay5.zubo"; }
click 762 586          # Done: the game goes on
pause 1
click 40 560           # the board's menu button: the options
pause 1.5
leave_to_menu          # Main Menu
click 480 577          # Replays: the files, the one saved last chosen
pause 1.5
zubo_shoot replay_show_dialog
keys Return            # Play
pause 2
zubo_shoot replay_from_file
kill -0 "$pid" 2>/dev/null || fail "the program ended playing the file"
cmp -s "$artifacts/replay_show_dialog.png" "$artifacts/replay_from_file.png" &&
    { kill "$pid"; fail "the saved replay did not play"; }
click 762 586          # Done: the next file to play
pause 1.5
zubo_shoot replay_next_file
keys Escape            # Main Menu
pause 2
zubo_shoot main_menu_after_replay
zubo_close
echo "PASS: a replay was saved and played from its file"
