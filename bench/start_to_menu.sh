#!/bin/sh
# Start to the main menu's first frame: build/idle_menu, started again and
# again (headless, a new user folder each time), prints the wall time from its
# start to the first presented frame of the main menu and its resident memory
# then. Each round runs it and a peer program in turn, the first of the pair
# alternating, so both are measured on the machine as it is at that moment;
# the peer is another build's idle_menu (by default the same program, which
# shows the spread). Pin it with taskset to measure on chosen cores.
# Usage: bench/start_to_menu.sh [idle_menu] [rounds] [peer idle_menu]   (goal: under 1 s)
set -eu
menu=${1:-build/idle_menu}
rounds=${2:-6}
peer=${3:-$menu}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZUBO_IDLE_EXIT_AT_MENU=1

# One start of the program given; prints "milliseconds resident-kB".
one() {
    rm -rf "$tmp/run"
    mkdir -p "$tmp/run/user" "$tmp/run/config"
    start=$(date +%s%N)
    out=$(ZUBO_USER_DIR="$tmp/run/user" ZUBO_CONFIG_DIR="$tmp/run/config" XDG_RUNTIME_DIR="$tmp/run" \
        timeout 60 "$1" 2>/dev/null | grep 'menu frame at')
    echo "$out" | awk -v start="$start" '{ printf "%.0f %s\n", ($4 - start) / 1e6, $7 }'
}

i=0
while [ "$i" -lt "$rounds" ]; do
    if [ $((i % 2)) -eq 0 ]; then
        a=$(one "$menu") b=$(one "$peer")
    else
        b=$(one "$peer") a=$(one "$menu")
    fi
    echo "program: $a ms/kB   peer: $b ms/kB"
    i=$((i + 1))
done
