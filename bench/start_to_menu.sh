#!/bin/sh
# What a player waits for at start: from starting the program to a main menu
# that takes a click, through the loading screen's Play button. build/idle_menu
# (the game with ZUBO_IDLE_EXIT_AT_MENU=1) is started again and again, headless,
# with a new user folder; it clicks Play in the update after a frame first shows
# it and ends at the first frame of the main menu standing still (slid in).
# Beside it, from the same runs: the loading screen's fill alone (its first frame
# to the frame that shows Play; the lights fill at most a hundredth an update,
# so at least 100 updates, 1.00 s), and the program's own share (the rest).
# A third argument names another build's idle_menu, measured in turn with the
# first program of each pair alternating. Pin it with taskset to measure on
# chosen cores. The last line is the row of docs/benchmarks.md.
# Usage: bench/start_to_menu.sh [idle_menu] [rounds] [peer idle_menu]   (goal: under 1.5 s)
set -eu
menu=${1:-build/idle_menu}
rounds=${2:-6}
peer=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZUBO_IDLE_EXIT_AT_MENU=1
load0=$(cut -d' ' -f1 /proc/loadavg)

# One start of the program given; prints in milliseconds from its start the player's wait, the
# fill, the program's own share (the wait less the fill), the loading screen's first frame and the
# loading's end, the resident kB at the main menu and of it the pixels of the pictures (fonts
# included) and the tables the software blits make of them, then the same two of the fonts alone;
# appends the line to the file $2.
one() {
    rm -rf "$tmp/run"
    mkdir -p "$tmp/run/user" "$tmp/run/config"
    start=$(date +%s%N)
    out=$(ZUBO_USER_DIR="$tmp/run/user" ZUBO_CONFIG_DIR="$tmp/run/config" XDG_RUNTIME_DIR="$tmp/run" \
        timeout 60 "$1" 2>/dev/null | awk -v start="$start" '
        / at [0-9]* ns/ { for (i = 1; i < NF; i++) if ($(i + 1) ~ /^ns/ && $(i - 1) == "at") t[$1 $2] = ($i - start) / 1e6 }
        /resident/ { kb = $(NF - 1) }
        /^pictures:/ { pixels = $2; tables = $5 + $9 }
        /^fonts:/ { fontPixels = $2; fontTables = $5 + $9 }
        END { if (!t["menuat"] || !t["playshown"]) exit 1
              fill = t["playshown"] - t["loadingscreen"]
              printf "%.0f %.0f %.0f %.0f %.0f %s %s %s %s %s\n", t["menuat"], fill, t["menuat"] - fill,
                     t["loadingscreen"], t["loadedat"], kb, pixels, tables, fontPixels, fontTables }') || { echo "$1 did not reach a settled main menu through Play" >&2; exit 1; }
    echo "$out" >>"$2"
    echo "$out"
}

i=0
while [ "$i" -lt "$rounds" ]; do
    if [ -z "$peer" ]; then
        echo "program (wait fill own first-frame loaded ms; resident, pixels, tables, font pixels, font tables kB): $(one "$menu" "$tmp/program")"
    elif [ $((i % 2)) -eq 0 ]; then
        a=$(one "$menu" "$tmp/program") b=$(one "$peer" "$tmp/peer")
        echo "program: $a   peer: $b"
    else
        b=$(one "$peer" "$tmp/peer") a=$(one "$menu" "$tmp/program")
        echo "program: $a   peer: $b"
    fi
    i=$((i + 1))
done
load1=$(cut -d' ' -f1 /proc/loadavg)
# The low and high of a column, one figure when both read alike.
span() { sort -n | awk -v scale="$1" -v form="$2" 'NR == 1 { lo = $1 } { hi = $1 }
    END { a = sprintf(form, lo / scale); b = sprintf(form, hi / scale); print (a == b ? a : a " - " b) }'; }
range() { span 1000 %.2f; }
mb() { echo "$(span 1024 %.1f) MiB"; }  # VmRSS is in KiB
[ -s "$tmp/program" ] || exit 1
wait="$(cut -d' ' -f1 "$tmp/program" | range) s"
fill="$(cut -d' ' -f2 "$tmp/program" | range) s"
own="$(cut -d' ' -f3 "$tmp/program" | range) s"
echo "| start to a main menu that takes a click, through Play (what the player waits for; headless, a new player) | \`bench/start_to_menu.sh\` | none (of the wait, the loading screen's fill, first frame to Play, is the least the game must show: $fill) | $wait; the program's own share $own ($rounds runs, load $load0 - $load1) | under 1.5 s |"
echo "| resident memory at the main menu, headless (VmRSS) | \`bench/start_to_menu.sh\` | the pictures' pixels $(cut -d' ' -f7 "$tmp/program" | mb) and the software blits' tables made of them $(cut -d' ' -f8 "$tmp/program" | mb); of these the fonts' $(cut -d' ' -f9 "$tmp/program" | mb) and $(cut -d' ' -f10 "$tmp/program" | mb) | $(cut -d' ' -f6 "$tmp/program" | mb) ($rounds runs, load $load0 - $load1) | under 150 MiB |"
