#!/bin/sh
# The game's processor time while the player aims (the first level's first aim, the pointer still,
# the sound playing), with the picture shown at 800 x 600 and in a window of 1600 x 1200 scaled
# sharp and smooth: three games one after another, each on an X server of its own (1280 x 1024 and
# 2560 x 1600, where a first start opens the window at those sizes), each pinned to the same core
# beside the yardstick that plays the same song (bench/idle_cpu.sh, without its busy phase): every
# case is placed alike, so no case gains by the core it was given.
# Prints each game's share of a core, the larger windows' over the 800 x 600 one's (the goal: at
# most 1.5) and the row of docs/benchmarks.md.
# Usage: bench/aim_cpu.sh [path of idle_menu] [seconds] [core] [seconds to settle]
set -eu
zubo=${1:-build/idle_menu}
seconds=${2:-10}
core=${3:-3}
settle=${4:-14}
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
for case in "1280x1024 sharp" "2560x1600 sharp" "2560x1600 smooth"; do
    set -- $case
    ZUBO_IDLE_SCENE=aim ZUBO_IDLE_ON_X=1 ZUBO_IDLE_SCALING=$2 ZUBO_XVFB_SCREEN=$1 \
        sh "$here/../tests/e2e/on_xvfb.sh" taskset -c "$core" sh "$here/idle_cpu.sh" "$zubo" "$seconds" 0 "$settle" \
        >"$tmp/$i" 2>&1
    i=$((i + 1))
done
# The share of a core of each game, each measured on the same core.
share() { sed -n 's/^quiet *zubo \([0-9.]*\) % of one core.*/\1/p' "$tmp/$1"; }
small=$(share 0) sharp=$(share 1) smooth=$(share 2)
for n in 0 1 2; do
    [ -n "$(share $n)" ] || { cat "$tmp/$n"; echo "FAIL: a game was not measured"; exit 1; }
done
awk -v small="$small" -v sharp="$sharp" -v smooth="$smooth" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    -v command="bench/aim_cpu.sh $zubo $seconds $core" 'BEGIN {
    a = 0; b = 0
    if (small > 0) { a = sharp / small; b = smooth / small }
    printf "800 x 600 %.2f %%, 1600 x 1200 sharp %.2f %% (%.2f times), smooth %.2f %% (%.2f times), load %s\n",
           small, sharp, a, smooth, b, load
    printf "| processor time while aiming with the sound playing, on an X server: the window of 1600 x 1200, smooth and sharp | `%s` | the same at 800 x 600, in the same run | smooth %.2f times, sharp %.2f times (%.2f %% and %.2f %% of a core beside %.2f %%; load %s) | smooth at most 1.5 times |\n",
           command, b, a, smooth, sharp, small, load }'
