#!/bin/sh
# The screenshot tour of the help's eight pages, reached from the main menu's
# options. Every page is shot with F11 into the artifact folder for people to
# look at; the run fails when a page is not shot or the program ends on the way.
# Usage: sh on_xvfb.sh sh zubo_tour_help.sh <path of zubo> <artifact folder>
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

shoot() {
    sleep 1.5
    zubo_shoot "$1"
}

zubo_start
sleep 6
keys ctrl+alt+d        # developer keys on: F11 shoots
click 300 462          # Play
sleep 2
click 328 577          # Options
sleep 1.5
click 293 330          # Help, with its pages
shoot 50_help_page1
for page in 2 3 4 5 6 7 8; do
    click 466 574      # Next
    shoot 50_help_page$page
done
click 770 575          # OK
sleep 1.5
click 293 375          # Done
sleep 1
zubo_close
echo "PASS: the help's pages were shot"
