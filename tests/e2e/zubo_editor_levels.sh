#!/bin/sh
# A level designer's round in the real program with no dialog program on the
# desktop (the game asks in its own window): the first level of the level
# picker is played, the editor is opened over it, the level is saved under a
# new name ("mine", its picture given by that name as a designer gives it),
# opened again through "Load Level" and played. The editor shows the opened
# level as it showed the picker's (base level, picture and pegs), the saved
# file is there and no game level was replaced, and the level plays with its
# orange pegs. The pictures are kept in the artifact folder to look at.
# Usage: sh on_xvfb.sh sh zubo_editor_levels.sh <path of zubo> <artifact folder>
set -u
real=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/nobin" "$artifacts"
# The game finds no dialog program on its PATH.
zubo="$tmp/zubo"
printf '#!/bin/sh\nPATH=%s exec "%s" "$@"\n' "$tmp/nobin" "$real" >"$zubo"
chmod +x "$zubo"
levels=$(dirname "$real")/data/levels
zubo_one_player
log=$tmp/log

zubo_start -testlog
zubo_first_level       # meadow_1 from the level picker
await_open "Choose Character"
press_reported Play    # the character offered
await_closed "Choose Character"
await_aim
move 400 300
shoot picker_level
orange_peg || fail "no orange peg on the picker's level"

keys ctrl+e            # the editor opens over the level
await_log "Editor opened"
keys u u               # the view with the level's picture and the base level
zubo_shoot editor_picker_level

# Saving asks in the window, the level's own name offered: the name becomes "mine".
keys ctrl+s
await_open "Save Level"
keys $(for i in $(seq 1 16); do echo BackSpace; done) m i n e
zubo_shoot save_dialog
keys Return
await test -s "$tmp/user/levels/mine.dat"
[ -e "$tmp/user/levels/meadow_1.dat" ] && fail "saving under a new name wrote meadow_1.dat"
cp "$levels/meadow_1.jpg" "$tmp/user/levels/mine.jpg"
await_closed "Save Level"

# "Load Level" lists the game's levels and the player's, in name order: another level first
# (the second line, after "_base.dat"), so that opening "mine" shows something new.
keys ctrl+l
await_open "Load Level"
keys Down Down Return
await_log "Level loaded: beach_1$"
await_closed "Load Level"
zubo_shoot editor_other_level

# Then Down to "mine.dat", and Enter.
line=$( (ls "$levels"; ls "$tmp/user/levels") | "$python" -c '
import sys
names = sorted({n.strip() for n in sys.stdin if n.strip().lower().endswith(".dat")}, key=str.lower)
print(names.index("mine.dat"))')
keys ctrl+l
await_open "Load Level"
keys $(for i in $(seq 0 "$line"); do echo Down; done)
zubo_shoot load_dialog
keys Return
await_log "Level loaded: mine$"
await_closed "Load Level"
move 400 300
zubo_shoot editor_mine
# The field (the display around it tells the game mode and the character).
"$python" "$here/x11_window.py" same "$artifacts/editor_mine.png" "$artifacts/editor_picker_level.png" \
    90 50 710 540 1 || fail "the level opened again does not look like the picker's level"

keys ctrl+e            # the editor closes and the level begins, once
await_log "Level started: mine$"
await_log "Editor closed"
[ "$(grep -c "Level started: mine\$" "$log")" -eq 1 ] || fail "the level opened in the editor began more than once"
await_aim
shoot mine_level
orange_peg || fail "no orange peg on the level opened again"
fire 400 450           # a shot
pause 2                # the ball on its way
zubo_shoot mine_shot
zubo_close
echo "PASS: a level saved under a new name opened again as the picker's level and played"
