#!/bin/sh
# The FPS overlay on a still screen: the real program at rest on its loading
# screen, with the debug keys on and F3 pressed, repaints nothing, yet every
# frame it shows (once a second) carries the overlay's figure as it is then.
# The window, as the X server shows it, must come to show the overlay that F11
# saves with the frame (the first frame after F3 shows 0, the later ones 1).
# Usage: sh on_xvfb.sh sh zubo_fps_overlay.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config"

# The overlay's place in the 800 x 600 frame: 10 pixels in from the right and
# the bottom.
overlay="740 574 790 590"
same_overlay() { "$python" "$here/x11_window.py" same "$1" "$2" $overlay 0 2>/dev/null; }

zubo_start -testlog
zubo_loaded
keys ctrl+alt+d F3
# The overlay's figure is renewed once a second: after a few, F11 saves the
# frame with the figure of the last frame shown.
pause 3
keys F11
shot="$tmp/user/_screenshots/image1.png"
what="the picture (F11)"
await test -s "$shot"
# The window shows that frame's overlay within a second or two of the
# program's own time.
tries=0
until "$python" "$here/x11_window.py" save "$window" "$tmp/now.png" && same_overlay "$tmp/now.png" "$shot"; do
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || fail "the window keeps an old figure in the overlay"
    pause 0.2
done
zubo_close
echo "PASS: the FPS overlay of a still screen shows its current figure"
