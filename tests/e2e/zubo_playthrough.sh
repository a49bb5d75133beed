#!/bin/sh
# A play-through: a new player signs the certificate, opens the adventure,
# starts it and passes the stage's introduction; the computer then plays (the
# developer keys' autoplay: full speed, and from each end-of-level dialog on to
# the next level), with sound on SDL's dummy driver, for 48 s, which takes it
# through the first stage. The board is shot along the way into the artifact
# folder; the run fails when a stop is not reached, the program ends or logs an
# error, or does not close cleanly at the end.
# Usage: sh on_xvfb.sh sh zubo_playthrough.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config" "$artifacts"

shoot() {
    sleep 1.5
    zubo_shoot "$1"
}

zubo_start
sleep 6
keys ctrl+alt+d        # developer keys on: F11 shoots, Ctrl+P plays
click 300 462          # Play: no player yet, the certificate
shoot p1_certificate
keys T e s t e r
keys Return            # the seal
sleep 4
shoot p2_main_menu
[ -s "$tmp/user/userdata/users.dat" ] || { kill "$pid"; fail "the new player was not saved"; }
click 688 92           # Adventure
shoot p3_adventure
click 620 550          # Start
sleep 3
shoot p4_stage_start
click 400 282          # Ok: past the stage's introduction
sleep 3
shoot p5_first_level
keys ctrl+p            # the computer plays
for i in 1 2 3 4 5 6; do
    sleep 8
    zubo_shoot p6_computer_$i
done
grep -i "error\|assert\|fault" "$tmp/log" && { kill "$pid"; fail "the program logged an error"; }
zubo_close
echo "PASS: the computer played the adventure from a new player"
