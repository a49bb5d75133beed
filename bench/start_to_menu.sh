#!/bin/sh
# Start to the main menu's first frame: build/idle_menu, started again and
# again (headless, a new user folder each time), prints the wall time from its
# start to the first presented frame of the main menu and its resident memory
# then. Each round runs it twice, in turn first: as built, and with glibc's
# large-block threshold pinned at 128 KB (the tunable does what a pin in the
# program would), so both are measured on the machine as it is at that moment.
# Usage: bench/start_to_menu.sh [path of idle_menu] [rounds]   (goal: under 1 s)
set -eu
menu=${1:-build/idle_menu}
rounds=${2:-6}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZUBO_IDLE_EXIT_AT_MENU=1

# One start; prints "milliseconds resident-kB".
one() {
    rm -rf "$tmp/run"
    mkdir -p "$tmp/run/user" "$tmp/run/config"
    start=$(date +%s%N)
    out=$(ZUBO_USER_DIR="$tmp/run/user" ZUBO_CONFIG_DIR="$tmp/run/config" XDG_RUNTIME_DIR="$tmp/run" \
        GLIBC_TUNABLES="$1" timeout 60 "$menu" 2>/dev/null | grep 'menu frame at')
    echo "$out" | awk -v start="$start" '{ printf "%.0f %s\n", ($4 - start) / 1e6, $7 }'
}

i=0
while [ "$i" -lt "$rounds" ]; do
    if [ $((i % 2)) -eq 0 ]; then
        a=$(one "") b=$(one "glibc.malloc.mmap_threshold=131072")
    else
        b=$(one "glibc.malloc.mmap_threshold=131072") a=$(one "")
    fi
    echo "as built: $a ms/kB   pinned: $b ms/kB"
    i=$((i + 1))
done
