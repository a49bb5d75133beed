#!/bin/sh
# Processor time of the idle program beside a do-nothing program that wakes
# one thread 100 times a second (build/bench/idle_peer). Both run at the same
# time, headless (dummy video and audio drivers), first on the machine as it
# is, then with every core kept busy by low-priority loops; each phase reports
# both programs' processor time over wall time and their ratio (zubo over the
# peer; the goal is at most 1.2). Processor time is read from the scheduler's
# nanosecond counters of every thread.
# The game idles behind its loading screen's Play button: the measure starts
# once the screen has settled (loading, the lights filling, the button's flash).
# build/idle_menu is the same game taken straight to its main menu (or, with
# ZUBO_IDLE_SCENE, to another still screen; see bench/IdleMenu.cpp): the level
# editor left untouched over the first level is
#   ZUBO_IDLE_SCENE=editor bench/idle_cpu.sh build/idle_menu
# With ZUBO_IDLE_ON_X=1 the game draws on the X server of $DISPLAY instead, for
# example on a virtual one: sh tests/e2e/on_xvfb.sh bench/idle_cpu.sh ...
# Usage: bench/idle_cpu.sh [path of zubo] [seconds] [busy loops under load] [seconds to settle]
set -eu
zubo=${1:-build/zubo}
seconds=${2:-5}
busy=${3:-$(nproc)}
settle=${4:-4}
peer=$(dirname "$zubo")/bench/idle_peer
tmp=$(mktemp -d)
pids=""
cleanup() {
    for p in $pids; do kill -TERM "$p" 2>/dev/null || true; done
    # What has not ended a few seconds later is ended for good.
    sleep 0.2
    for p in $pids; do
        n=0
        while kill -0 "$p" 2>/dev/null && [ "$n" -lt 30 ]; do
            sleep 0.1
            n=$((n + 1))
        done
        kill -KILL "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
[ "${ZUBO_IDLE_ON_X:-}" = 1 ] && export SDL_VIDEODRIVER=x11
export ZUBO_USER_DIR="$tmp/user" ZUBO_CONFIG_DIR="$tmp/config" XDG_RUNTIME_DIR="$tmp"

# Nanoseconds on the processor of all the threads of a process.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'
}
now_ns() {
    date +%s%N
}

"$zubo" 2>"$tmp/log" &
zubo_pid=$!
"$peer" &
peer_pid=$!
pids="$zubo_pid $peer_pid"
sleep "$settle" # start-up is not idle time

measure() {
    z0=$(cpu_ns "$zubo_pid")
    p0=$(cpu_ns "$peer_pid")
    t0=$(now_ns)
    sleep "$seconds"
    z1=$(cpu_ns "$zubo_pid")
    p1=$(cpu_ns "$peer_pid")
    t1=$(now_ns)
    # The ratio is worked out before the printf: some awks take a ">" among
    # printf's arguments, even inside parentheses, for a redirection and write
    # the line into a file named by what follows it.
    awk -v phase="$1" -v z="$((z1 - z0))" -v p="$((p1 - p0))" -v wall="$((t1 - t0))" 'BEGIN {
        ratio = 0
        if (p != 0) ratio = z / p
        printf "%-5s zubo %.3f %% of one core, do-nothing peer %.3f %%, ratio %.2f\n",
               phase, 100 * z / wall, 100 * p / wall, ratio }' | tee -a "$tmp/ratios"
}

measure quiet
loops=""
i=0
while [ "$i" -lt "$busy" ]; do
    nice -n 19 sh -c 'while :; do :; done' &
    loops="$loops $!"
    i=$((i + 1))
done
pids="$pids$loops"
sleep 0.5
measure load
# The row of docs/benchmarks.md.
command="${ZUBO_IDLE_SCENE:+ZUBO_IDLE_SCENE=$ZUBO_IDLE_SCENE }${ZUBO_IDLE_ON_X:+ZUBO_IDLE_ON_X=1 }bench/idle_cpu.sh $zubo"
awk -v what="${ZUBO_IDLE_SCENE:-$(basename "$zubo")}" -v x="${ZUBO_IDLE_ON_X:+ on X}" -v command="$command" -v load="$(cut -d' ' -f1 /proc/loadavg)" '
    BEGIN { names["idle_menu"] = names["menu"] = "the main menu"; names["zubo"] = "the loading screen offering Play"
            names["newplayer"] = "a new player'"'"'s name entry"; names["character"] = "the Choose Character dialog over a level"
            names["paused"] = "a paused level"; names["editor"] = "the level editor over a level"
            if (what in names) what = names[what] }
    { r[$1] = $NF; c[$1] = $3 }
    END { printf "| idle processor time, %s%s | `%s` | the do-nothing program (one thread woken 100 times a second) | %s quiet, %s with every core busy (%s %% and %s %% of a core; load %s) | at most 1.2 |\n",
                 what, x, command, r["quiet"], r["load"], c["quiet"], c["load"], load }' "$tmp/ratios"
