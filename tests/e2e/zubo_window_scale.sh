#!/bin/sh
# The window scales, on a virtual screen of the size given (WxH) with a window manager (openbox,
# which frames the window, sizes it as asked and makes it full screen): a first start takes the largest
# whole multiple of 800 x 600 that fits the screen; the window resized to another shape shows the
# picture at its shape with black bars, read back from the X server; full screen (Alt+Enter) fits
# it into the screen and comes back to the window's size; and at every size real buttons are
# clicked where the window shows them: Play, Options and its boxes, Quick Play and a level, a
# shot, the board's menu, Main Menu, Quit. The screenshot key gives the game's 800 x 600 picture
# at any size. Unchosen, the picture is scaled sharp at a whole multiple of 800 x 600 and smooth at
# any other size (the game's log says which); the sharp scaling the player then chooses in Options
# holds at every size. The window's size and that choice come back at the next start. Screenshots
# go to the artifact folder for people to look at.
# Usage: ZUBO_XVFB_SCREEN=WxH sh on_xvfb.sh sh zubo_window_scale.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
wm=""
trap '[ -z "$wm" ] || kill "$wm"; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/home" "$artifacts"
zubo_one_player
start_window_manager
screen=$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
sw=${screen%x*}
sh=${screen#*x}
scale="$python $here/x11_scale.py"

# The window's size (ww, wh) and where it shows the picture (vx, vy, vw, vh), as the game fits it.
size_is() {
    ww=$1
    wh=$2
    if [ $((ww * 600)) -gt $((wh * 800)) ]; then
        vw=$((wh * 800 / 600)) vh=$wh
    else
        vw=$ww vh=$((ww * 600 / 800))
    fi
    vx=$(((ww - vw) / 2)) vy=$(((wh - vh) / 2))
}
# Clicks the middle of pixel (x, y) of the game's picture where the window shows it.
sclick() { click $((vx + (2 * $1 + 1) * vw / 1600)) $((vy + (2 * $2 + 1) * vh / 1200)) ${3:-}; }
smove() { move $((vx + (2 * $1 + 1) * vw / 1600)) $((vy + (2 * $2 + 1) * vh / 1200)); }
# Clicks the middle of the button labelled $1 that the log reported last, where the window shows it.
spress() {
    set -- "$1" $(sed -n "s/.*Button [0-9]* \"$1\" of [a-z0-9 ]* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p" \
        "$tmp/log" | tail -n 1)
    [ $# -eq 5 ] || { kill "$pid"; fail "no button \"$1\" was reported"; }
    sclick $(($2 + $4 / 2)) $(($3 + $5 / 2))
}
# Waits until the window shows the picture where the game fits it, black around it (the game
# draws at a new size in the frames after the X server gave it), and keeps the window's picture.
bars_ok() { $scale bars "$window" "$ww" "$wh" "$vx" "$vy" "$vw" "$vh" >/dev/null 2>&1; }
bars_shown() {
    what="the window of ${ww}x$wh to show the picture at $vx,$vy ${vw}x$vh ($1)"
    await bars_ok
    "$python" "$here/x11_window.py" save "$window" "$artifacts/$1.png"
}
# The game's latest word on the picture: shown at the size the window fits it to, scaled $1
# (sharp or smooth).
scaling_is() { [ "$(sed -n 's/.*Picture shown at \([0-9x]*, [a-z]*\)$/\1/p' "$tmp/log" | tail -n 1)" = "${vw}x$vh, $1" ]; }
scaled() {
    what="the picture shown at ${vw}x$vh, $1"
    await scaling_is "$1"
}
# The board's menu (dialog 16) reported last at rest with its Fullscreen box (2) ticked or unticked ($1).
menu_box_is() {
    shown=$(sed -n 's/.*Checkbox 2 \([a-z]*\) of dialog 16 at .*/\1/p' "$tmp/log" | tail -n 1)
    [ "$shown" = "$1" ]
}
menu_fullscreen_box() {
    menu_box_is "$1" || { kill "$pid"; fail "the menu's Fullscreen box is ${shown:-not reported}, not $1"; }
}
# Gives the window the size w x h at the top left of the screen, and waits until the X server
# has it so.
resize() {
    $scale place "$window" 0 0 "$1" "$2" || { kill "$pid"; fail "could not size the window"; }
    what="the window at ${1}x$2"
    await window_shown "$title" "$1x$2"
    size_is "$1" "$2"
}
# The largest whole multiple of 800 x 600 that fits the screen (the window manager keeps no part
# of it for a panel), a caption's height and the margins left.
times=$(((sw - 8) / 800))
[ $(((sh - 24 - 8) / 600)) -lt "$times" ] && times=$(((sh - 24 - 8) / 600))
[ "$times" -ge 1 ] || times=1
first="$((800 * times))x$((600 * times))"

title=$(zubo_title)
"$zubo" -testlog >"$tmp/log" 2>&1 &
pid=$!
wait_for_window "$title" "$first"
size_is $((800 * times)) $((600 * times))
zubo_loaded
sclick 300 462                 # Play
await_screen MainMenu
scaled sharp                   # a whole multiple
bars_shown "1_first_start_$first"
keys ctrl+alt+d                # developer keys on: F11 shoots
zubo_shoot "2_screenshot_$first"
[ "$($scale pngsize "$artifacts/2_screenshot_$first.png")" = "800 600" ] || { kill "$pid"; fail "the screenshot is not 800 x 600"; }

# A window wider than the picture's shape, the picture a whole multiple: bars left and right.
resize $((sw * 9 / 10)) $((sh * 3 / 4))
scaled sharp
bars_shown "3_wide_${ww}x$wh"

# A window taller than the picture's shape, at no whole multiple: bars above and below, the
# picture smooth. Options shows it so in its Smooth Scaling box; the player unticks it: sharp.
resize $((sw / 2)) $((sh * 9 / 10))
scaled smooth
bars_shown "4_tall_smooth_by_size_${ww}x$wh"
spress Options
await_dialog OPTIONS
set -- $(sed -n 's/.*Checkbox 9 ticked of dialog 16 at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p' \
    "$tmp/log" | tail -n 1)
[ $# -eq 4 ] || { kill "$pid"; fail "Options shows no ticked Smooth Scaling box (9)"; }
sclick $(($1 + $3 / 2)) $(($2 + $4 / 2))  # Smooth Scaling
await grep -q "Checkbox 9 unticked of dialog 16" "$tmp/log"
zubo_shoot "5_options_sharp_scaling"
spress Done
await_closed OPTIONS
scaled sharp
bars_shown "6_tall_sharp_chosen_${ww}x$wh"

# A level and a shot.
keys u                         # every stage open
sclick 683 237                 # Quick Play
await_screen LevelScreen
sclick 140 170                 # the first level
await_log "Level started: "
await_open "Choose Character"  # a new player's first level
spress Play
await_closed "Choose Character"
await_aim
smove 298 385                  # aim at an orange peg low on the left of the first level
pause 0.5                      # the launcher turns to the pointer
zubo_shoot "7_aiming_${ww}x$wh"
sclick 298 385                 # fire: the click at the scaled place fires the ball
await_log "Shot fired: player 1 shot 1"
pause 0.6                      # the ball on its way
zubo_shoot "8_shot_${ww}x$wh"
await_shot_end

# Full screen and back: the picture fitted into the screen, then the window as it was.
keys alt+Return
what="the window full screen at $screen"
await window_shown "$title" "$screen"
size_is "$sw" "$sh"
scaled sharp                   # as chosen, at any size
bars_shown "9_full_screen_$screen"
sclick 40 560                  # the board's menu
await_dialog MENU
menu_fullscreen_box ticked
# Alt+Enter with the menu open: the window comes back, the menu (laid out again) shows it in its
# Fullscreen box, and the menu, which applies its boxes as it closes, leaves the game in the window.
keys alt+Return
what="the window at $((sw / 2))x$((sh * 9 / 10)) again"
await window_shown "$title" "$((sw / 2))x$((sh * 9 / 10))"
size_is $((sw / 2)) $((sh * 9 / 10))
await_dialog MENU 2
menu_fullscreen_box unticked
spress "Back To Game"
await_closed MENU
pause 1.5                      # time for a switch the closing menu might ask for
window_shown "$title" "${ww}x$wh" || { kill "$pid"; fail "closing the menu switched the window back to full screen"; }
bars_shown "10_window_again_${ww}x$wh"
sclick 40 560                  # the board's menu
await_dialog MENU 3
menu_fullscreen_box unticked
# Leaving asks first since a shot was fired.
spress "Main Menu"
await_dialog "Leave Game?"
spress Leave
await_log "Game left: kept"
await_screen MainMenu
spress Quit
await_dialog "Quit Zubo?"
spress Yes
await_end
wait "$pid" || fail "exit code $? after Quit"

# The next start: the window's last size, sharp scaling as chosen.
"$zubo" -testlog >"$tmp/log" 2>&1 &
pid=$!
wait_for_window "$title" "${ww}x$wh"
zubo_loaded
grep -q "^Scaling=dword:1" "$tmp/config/LocalMachine.settings" || { kill "$pid"; fail "the sharp scaling chosen was not kept"; }
scaled sharp
bars_shown "11_next_start_sharp_${ww}x$wh"
zubo_close
echo "PASS: the window scaled on a screen of $screen, and its buttons took the clicks at every size"
