#!/bin/sh
# The level editor opened from the command line (-editor) over the adventure's first level marks
# the game as the developer key Ctrl+E does: the level is cleared in the editor (Ctrl+N, Yes),
# the editor closed (Ctrl+E) and the level won with one shot. It still plays to "Level Complete!",
# but earns nothing: the adventure's total stays as it was and its way on stays shut (the dialog
# offers "Replay Level", which plays the same adventure level again).
# Usage: sh on_xvfb.sh sh zubo_editor_cheated.sh <path of zubo> <artifact folder>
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

zubo_start -editor -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
keys ctrl+alt+d        # developer keys on: F11 shoots
click 688 92           # Adventure: its first level, the editor over it
await_log "Editor opened"
first=$(log_lines | sed -n 's/^\(zubo: \)\{0,1\}Level started: //p' | head -n 1)
[ -n "$first" ] || fail "no adventure level started"
keys ctrl+n
await_dialog "Clear Level?"
press_reported Yes
await_closed "Clear Level?"
keys ctrl+e            # the editor closes: the cleared level begins
await_log "Editor closed"
await_dialog "Welcome to Zubo"
press_reported OK      # past the stage's introduction
await_closed "Welcome to Zubo"
fire 400 300           # no orange peg left: the shot wins the level
await_log "Level over: "
await_dialog "Level Complete!"
shoot level_complete_cheated
over=$(log_lines | grep "^\(zubo: \)\{0,1\}Level over: " | tail -n 1)
case $over in
    *" result 0 "*" total 0 "*) ;;
    *) fail "the level won after the editor counted for the adventure: $over" ;;
esac
started=$(count "Level started: ")
press_reported "Replay Level"
await_log "Level started: " $((started + 1))
again=$(log_lines | sed -n 's/^\(zubo: \)\{0,1\}Level started: //p' | tail -n 1)
[ "$again" = "$first" ] || fail "the adventure moved on from $first to $again"
zubo_close
echo "PASS: a level won after -editor's editor earned the adventure neither total nor way on"
