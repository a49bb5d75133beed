#!/bin/sh
# Runs the real program with one named player and visits every screen behind
# the main menu with the mouse and keys: the adventure screen, the story pages,
# the level picker (quick play for a new and for an advanced player, and the
# duel), the challenges and the help screen.
# Each is shot with F11 and copied to the artifact folder for people to look
# at; the run fails when a screen is not shot or the program ends on the way.
# The pickers show the thumbnails that come with the game: the player's folder
# starts without any.
# Usage: sh on_xvfb.sh sh zubo_screens.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/user/userdata" "$artifacts"
zubo_one_player

zubo_start -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
keys ctrl+alt+d        # developer keys on: F11 shoots
click 683 237          # Quick Play for the new player: the first level shown locked
await_screen LevelScreen
shoot level_new_player
click 50 565           # Main Menu
await_screen MainMenu
keys u                 # every stage open and the adventure finished once
click 688 92           # Adventure
await_screen AdventureScreen
shoot adventure
click 180 545          # Main Menu
await_screen MainMenu
keys s                 # the story page due: after the last stage, its own words first
await_screen StoryScreen
await_log "Story page: stage 11$"
click 400 300          # all the words at once
await_log "Story page finished"
shoot story_last_stage
click 400 562          # Continue: the closing page
await_log "Story page: closing$"
shoot story_closing
keys 3                 # the page after stage three, all of it shown
pause 1
shoot story_page
keys s                 # back to the main menu
await_screen MainMenu
click 683 237          # Quick Play
await_screen LevelScreen
move 140 170           # the pointer on the first level
shoot level_quickplay
click 50 565           # Main Menu
await_screen MainMenu
click 683 379          # Duel
await_screen LevelScreen
shoot level_duel
click 50 565
await_screen MainMenu
click 688 521          # Challenges
await_screen TrophyScreen
move 400 170
shoot trophies
for i in 1 2 3 4; do click 450 567; done   # Next, to the page of three-level runs
move 400 440
keys shift+w           # every challenge of the page finished: their badges
shoot trophies_finished
click 50 565
await_screen MainMenu
click 300 570 ctrl     # Ctrl and Options: how to play
await_screen HelpScreen
shoot help
click 760 560          # OK
await_screen MainMenu
shoot main_menu_after
zubo_close
[ ! -e "$tmp/user/levels/cached_thumbnails" ] || { echo "FAIL: the pickers wrote thumbnails of their own"; exit 1; }
echo "PASS: every screen was reached and shot"
