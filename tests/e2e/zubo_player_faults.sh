#!/bin/sh
# The screens a player met with faults, as they stand now, reached with the mouse and keys and shot
# with F11 into the artifact folder for people to look at: the main menu, its "Locked" card (which
# Enter answers), the adventure's statistics and the "Restart Adventure?" question, the story pages
# of two stages, Two Player Selection, the list of replays asking for a replay, a new player's first
# level before and after the first aim (the tip over the guide, the bucket), and in the level editor
# the Save Level dialog and the keyboard reference, both above the property panels. The content's
# contact sheet is kept beside them. The run fails when a stop is not reached or not shot, when
# Enter leaves the card up, or when Save Level covers the editor's panels.
# Usage: sh on_xvfb.sh sh zubo_player_faults.sh <path of zubo> <path of content> <artifact folder>
set -u
zubo=$1
content=$2
artifacts=$3
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config" "$artifacts"

"$content" --gallery "$artifacts/content_gallery.png" || fail "no contact sheet"

# ---- A named player's menus ----
zubo_one_player
log="$tmp/log"
zubo_start -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
keys ctrl+alt+d        # developer keys on: F11 shoots
shoot main_menu
click 683 379          # Duel: locked for a new player
await_dialog "Locked"
shoot locked_card
keys Return            # Enter answers the card: the menu takes the next click
await_closed "Locked"
click 683 379
await_dialog "Locked" 2
keys space
await_closed "Locked"
keys u                 # every stage open and the adventure finished once
click 688 92           # Adventure: the statistics
await_screen AdventureScreen
shoot adventure_statistics
click 400 545          # Restart
await_dialog "Restart Adventure?"
shoot restart_adventure
press_reported Cancel
await_closed "Restart Adventure?"
click 180 545          # Main Menu
await_screen MainMenu
keys s                 # a story page (after the last stage, the closing one)
await_screen StoryScreen
keys 1                 # the page after stage one, all of it shown
shoot story_stage1
keys 3                 # and after stage three
shoot story_stage3
keys s                 # back to the main menu
await_screen MainMenu
click 480 572          # Replays: Play over a list with no replay yet
await_dialog "Show Replay"
press_reported Play
await_dialog "No Replays"
shoot replays_no_replays
press_reported OK
await_closed "No Replays"
keys Escape            # the list's Cancel
await_closed "Show Replay"
await_screen MainMenu
click 683 379          # Duel, on the first level
await_screen LevelScreen
click 140 170
await_dialog "Duel Rules"
press_reported Continue
await_dialog "Two Player Selection"
shoot two_player_selection
zubo_close

# ---- A new player's first level ----
rm -rf "$tmp/user" "$tmp/config"
mkdir -p "$tmp/config"
log="$tmp/log2"
n=0
zubo_start -testlog
zubo_loaded
keys ctrl+alt+d
click 300 462          # Play: no player yet, the certificate
await_open "NEW USER"
keys shift+t e s t e r
keys Return            # the seal: the adventure's first level
await_dialog "Welcome to Zubo"
keys Return            # Enter answers the level's introduction
await_closed "Welcome to Zubo"
await_aim
pause 5                # the tip comes over the guide
shoot level_start_tip
move 300 420           # the first aim: the tip goes, the guide shows
pause 0.2
move 330 430
pause 1
zubo_shoot level_start_aimed
zubo_close

# ---- The level editor ----
rm -rf "$tmp/user" "$tmp/config"
mkdir -p "$tmp/config"
zubo_one_player
log="$tmp/log3"
n=0
zubo_start -editor -testlog
zubo_first_level       # the editor opens over the level
await_log "Editor opened"
move 400 300
keys ctrl+s
await_dialog "Save Level"
shoot editor_save_level
# The dialog rests above the property panel along the editor's foot (its top at 550).
bottom=$(sed -n 's/.*Dialog [0-9]* "Save Level" at rest at [0-9]*,\([0-9]*\) [0-9]*x\([0-9]*\)$/\1 \2/p' "$log" |
    tail -n 1 | awk '{print $1 + $2}')
[ -n "$bottom" ] && [ "$bottom" -le 550 ] || fail "Save Level reaches y ${bottom:-?}, over the panels"
keys Escape
await_closed "Save Level"
move 400 540
keys shift+slash       # the keyboard reference, opened low
zubo_shoot editor_keyboard_reference
keys Escape
zubo_close
echo "PASS: the player's screens were reached and shot"
