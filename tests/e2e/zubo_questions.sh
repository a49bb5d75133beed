#!/bin/sh
# The editor's questions in the real program on a bare X server with no
# dialog program (zenity and kdialog fail): Ctrl+N asks "Clear Level?" in the
# game's own window; Escape turns it down and the level keeps its pegs; Yes
# clears it; asked once more, the window's close button ends the program
# without an answer. The question's picture is kept in the artifact folder.
# Usage: sh on_xvfb.sh sh zubo_questions.sh <path of zubo> <artifact folder>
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

zubo_start -editor -testlog
zubo_first_level       # the editor opens over the level
await_log "Editor opened"
move 400 300
orange_peg || fail "no orange peg on the first level"

keys ctrl+n
await_dialog "Clear Level?"
zubo_shoot question_clear_level
keys Escape
await_closed "Clear Level?"
# A picture (F11) comes from a frame drawn after the answer was carried out: the window shows
# that frame or a later one.
zubo_shoot question_turned_down
orange_peg || fail "the level was cleared although the question was turned down"

keys ctrl+n
await_dialog "Clear Level?" 2
press_reported Yes
await_closed "Clear Level?"
zubo_shoot level_cleared
orange_peg && fail "Yes did not clear the level"

keys ctrl+n
await_dialog "Clear Level?" 3
zubo_close             # the close button, with the question open
echo "PASS: the questions were asked in the window and answered as the player chose"
