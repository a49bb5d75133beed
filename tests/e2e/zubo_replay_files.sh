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

# The board's reports at rest so far (each change of its buttons brings one).
boards() { count "Screen at rest at .*: Board$"; }

zubo_start -testlog
zubo_first_level
await_open "Choose Character"
press_reported Play    # the character chosen
await_closed "Choose Character"
await_aim
zubo_shoot board
fire 420 300
await_shot_end         # the shot and the ball's way back
done_shown=$(shown Done)
click 760 565          # the replay button: the shot again
await_button Done $((done_shown + 1))
zubo_shoot replay_panel
click 762 560          # Save
await_open "Save Replay"
zubo_shoot replay_save_dialog
keys Return            # Save under the proposed name
await_closed "Save Replay"
[ -s "$replays/Replay5.zubo" ] || fail "the replay was not saved as Replay5.zubo"
seen=$(boards)
click 762 586          # Done: the game goes on
what="the board without the replay panel"
await count_reach "Screen at rest at .*: Board$" $((seen + 1))
board_menu             # the board's menu button: the options
leave_to_menu          # Main Menu
click 480 577          # Replays: the files, the one saved last chosen
await_open "Show Replay"
zubo_shoot replay_show_dialog
keys Return            # Play
await_closed "Show Replay"
await_screen Board
pause 2                # the replay plays
zubo_shoot replay_from_file
cmp -s "$artifacts/replay_show_dialog.png" "$artifacts/replay_from_file.png" &&
    fail "the saved replay did not play"
click 762 586          # Done: the next file to play
await_dialog "Show Replay" 2
zubo_shoot replay_next_file
keys Escape            # Main Menu
await_closed "Show Replay"
await_screen MainMenu
zubo_shoot main_menu_after_replay
zubo_close
echo "PASS: a replay was saved and played from its file"
