#!/bin/sh
# Runs the real program with -editor: a level is started from the level picker
# and the level editor opens over it. The editor is shot as it opens, with the
# grid, a second property panel, the display frame (view mode 1), the level's
# background (view mode 2) and the launcher overlay (Ctrl+D), and with a peg
# selected; the pictures are kept in the artifact folder for people to look at.
# The run fails when a picture is not written, a key changes nothing on the
# screen, or the program ends.
# Usage: sh on_xvfb.sh sh zubo_editor.sh <path of zubo> <artifact folder>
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

# Fails unless the two pictures differ.
differs() { cmp -s "$artifacts/$1.png" "$artifacts/$2.png" && fail "$2 shows no change"; }

# The keys reach the game before F11 does: each picture shows what the keys before it changed.
zubo_start -editor -testlog
zubo_first_level       # the editor opens over the level
await_log "Editor opened"
move 400 300
zubo_shoot editor_open
keys g ctrl+a
zubo_shoot editor_grid_panels
differs editor_open editor_grid_panels
keys u
zubo_shoot editor_view_mode1
differs editor_grid_panels editor_view_mode1
keys u
zubo_shoot editor_view_mode2
differs editor_view_mode1 editor_view_mode2
keys ctrl+d
zubo_shoot editor_launcher_overlay
differs editor_view_mode2 editor_launcher_overlay
keys ctrl+d g
click 205 354          # a peg of the first level: its fields fill in
zubo_shoot editor_selected
differs editor_launcher_overlay editor_selected
zubo_close
echo "PASS: the editor opened over a level and drew its views"
