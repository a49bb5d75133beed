#!/bin/sh
# Processor time of the idle program beside a yardstick doing the same sound
# work, both running at the same time, headless, first on the machine as it
# is, then with every core kept busy by low-priority loops; each phase reports
# both programs' processor time over wall time, their ratio (zubo over the
# yardstick; the goal is at most 1.2) and the share of each spent in its sound
# threads, and the ratio of the sound threads alone (the game's over the
# yardstick's). Processor time is read from the scheduler's nanosecond counters of
# every thread.
#
# As a player has it, the game has a sound device (SDL's disk driver, writing
# to /dev/null in real time as a sound card would take it) and plays the
# screen's song. The yardstick, build/bench/sound_peer, wakes one thread 100
# times a second (the update rate of an idle game) and plays the same song the
# plainest way (decoded in SDL's callback at the game's buffer size; silence
# where the game's music is paused). With ZUBO_IDLE_SILENT=1 the game runs
# silent instead (SDL's dummy driver, under which it opens no sound device)
# beside build/bench/idle_peer, the waker alone.
#
# The game idles behind its loading screen's Play button: the measure starts
# once the screen has settled (loading, the lights filling, the button's flash).
# build/idle_menu is the same game taken straight to its main menu (or, with
# ZUBO_IDLE_SCENE, to another still screen; see bench/IdleMenu.cpp): the level
# editor left untouched over the first level is
#   ZUBO_IDLE_SCENE=editor bench/idle_cpu.sh build/idle_menu
# With ZUBO_IDLE_ON_X=1 the game draws on the X server of $DISPLAY instead, for
# example on a virtual one: sh tests/e2e/on_xvfb.sh bench/idle_cpu.sh ...
# Both programs run on the cores the script is given (taskset -c N shares one between
# them); with ZUBO_IDLE_PEER_CPUS the yardstick runs on those cores instead, so that
# neither program wakes to caches and address translations the other has just taken
# over (on a virtual machine that sharing alone can add half to the game's sound threads).
# Usage: bench/idle_cpu.sh [path of zubo] [seconds] [busy loops under load] [seconds to settle]
set -eu
zubo=${1:-build/zubo}
seconds=${2:-5}
busy=${3:-$(nproc)}
settle=${4:-4}
bench=$(dirname "$zubo")/bench
silent=${ZUBO_IDLE_SILENT:-}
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
export SDL_VIDEODRIVER=dummy
[ "${ZUBO_IDLE_ON_X:-}" = 1 ] && export SDL_VIDEODRIVER=x11
if [ "$silent" = 1 ]; then
    export SDL_AUDIODRIVER=dummy
else
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
fi
export ZUBO_USER_DIR="$tmp/user" ZUBO_CONFIG_DIR="$tmp/config" XDG_RUNTIME_DIR="$tmp"

# Nanoseconds on the processor of the threads of a process: all of them, or
# (with a second argument) its sound threads: SDL's audio thread and the
# game's music decoder.
cpu_ns() {
    for task in /proc/"$1"/task/*; do
        name=$(cat "$task/comm" 2>/dev/null) || continue
        case "$name" in SDLAudio* | "music decoder") ;; *) [ -z "${2:-}" ] || continue ;; esac
        cat "$task/schedstat" 2>/dev/null || true
    done | awk '{ sum += $1 } END { printf "%.0f", sum }'
}
now_ns() {
    date +%s%N
}

# The yardstick's cores (taskset, when ZUBO_IDLE_PEER_CPUS names them).
peer_on=""
[ -n "${ZUBO_IDLE_PEER_CPUS:-}" ] && peer_on="taskset -c $ZUBO_IDLE_PEER_CPUS"
"$zubo" >"$tmp/out" 2>"$tmp/log" &
zubo_pid=$!
pids="$zubo_pid"
sleep "$settle" # start-up is not idle time
if [ "$silent" = 1 ]; then
    $peer_on "$bench/idle_peer" &
else
    # The song the game plays (bench/IdleMenu.cpp says; the game's own program
    # plays the title song behind its loading screen).
    song=$(sed -n 's/^music: //p' "$tmp/out" | tail -n 1)
    [ -n "$song" ] || song=music/1.mp3
    [ "$song" = none ] && song=- || song=$(dirname "$zubo")/data/$song
    $peer_on "$bench/sound_peer" "$song" >/dev/null 2>&1 &
fi
peer_pid=$!
pids="$pids $peer_pid"
sleep 1

measure() {
    z0=$(cpu_ns "$zubo_pid") zs0=$(cpu_ns "$zubo_pid" sound)
    p0=$(cpu_ns "$peer_pid") ps0=$(cpu_ns "$peer_pid" sound)
    t0=$(now_ns)
    sleep "$seconds"
    z1=$(cpu_ns "$zubo_pid") zs1=$(cpu_ns "$zubo_pid" sound)
    p1=$(cpu_ns "$peer_pid") ps1=$(cpu_ns "$peer_pid" sound)
    t1=$(now_ns)
    # The ratio is worked out before the printf: some awks take a ">" among
    # printf's arguments, even inside parentheses, for a redirection and write
    # the line into a file named by what follows it.
    awk -v phase="$1" -v z="$((z1 - z0))" -v p="$((p1 - p0))" -v zs="$((zs1 - zs0))" -v ps="$((ps1 - ps0))" \
        -v wall="$((t1 - t0))" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
        ratio = 0
        if (p != 0) ratio = z / p
        sound = 0
        if (ps != 0) sound = zs / ps
        printf "%-5s zubo %.3f %% of one core (sound threads %.3f), yardstick %.3f %% (%.3f), ratio %.2f, load %s, sound threads %.2f\n",
               phase, 100 * z / wall, 100 * zs / wall, 100 * p / wall, 100 * ps / wall, ratio, load, sound }' | tee -a "$tmp/ratios"
}

measure quiet
loops=""
i=0
while [ "$i" -lt "$busy" ]; do
    nice -n 19 sh -c 'while :; do :; done' &
    loops="$loops $!"
    # The yardstick's own cores are kept as busy as the game's: a busy phase that loads only the
    # game's side would flatter the yardstick.
    if [ -n "$peer_on" ]; then
        $peer_on nice -n 19 sh -c 'while :; do :; done' &
        loops="$loops $!"
    fi
    i=$((i + 1))
done
pids="$pids$loops"
sleep 0.5
measure load
# The row of docs/benchmarks.md.
command="${ZUBO_IDLE_PEER_CPUS:+ZUBO_IDLE_PEER_CPUS=$ZUBO_IDLE_PEER_CPUS }${ZUBO_IDLE_SILENT:+ZUBO_IDLE_SILENT=1 }${ZUBO_IDLE_SCENE:+ZUBO_IDLE_SCENE=$ZUBO_IDLE_SCENE }${ZUBO_IDLE_ON_X:+ZUBO_IDLE_ON_X=1 }bench/idle_cpu.sh $zubo"
awk -v what="${ZUBO_IDLE_SCENE:-$(basename "$zubo")}" -v x="${ZUBO_IDLE_ON_X:+ on X}" -v command="$command" -v silent="$silent" '
    BEGIN { names["idle_menu"] = names["menu"] = "the main menu"; names["zubo"] = "the loading screen offering Play"
            names["newplayer"] = "a new player'"'"'s name entry"; names["character"] = "the Choose Character dialog over a level"
            names["paused"] = "a paused level"; names["editor"] = "the level editor over a level"; names["options"] = "the options over the main menu"
            if (what in names) what = names[what] }
    { for (i = 1; i <= NF; i++) gsub(/[(),]/, "", $i)
      z[$1] = $3; zs[$1] = $10; p[$1] = $12; ps[$1] = $14; r[$1] = $16; l[$1] = $18; s[$1] = $21 }
    END {
        if (silent == 1)
            printf "| idle processor time, %s%s, silent | `%s` | the do-nothing program (one thread woken 100 times a second) | %s quiet, %s with every core busy (%s %% and %s %% of a core; load %s, %s) | at most 1.2 |\n",
                   what, x, command, r["quiet"], r["load"], z["quiet"], z["load"], l["quiet"], l["load"]
        else
            printf "| idle processor time with the sound playing, %s%s | `%s` | the same song played by the waker (`sound_peer`) | %s quiet, %s with every core busy (the game %s %% and %s %% of a core, of it its sound threads %s and %s; the yardstick %s and %s, its sound thread %s and %s; load %s, %s) | at most 1.2 |\n",
                   what, x, command, r["quiet"], r["load"], z["quiet"], z["load"], zs["quiet"], zs["load"], p["quiet"], p["load"], ps["quiet"], ps["load"], l["quiet"], l["load"]
        if (silent != 1)
            printf "| the sound threads alone (SDL'"'"'s audio thread and the music decoder), %s%s | `%s` | the yardstick'"'"'s audio thread, which decodes the same song | %s quiet, %s with every core busy (%s and %s %% of a core beside %s and %s; load %s, %s) | at most 1.2 |\n",
                   what, x, command, s["quiet"], s["load"], zs["quiet"], zs["load"], ps["quiet"], ps["load"], l["quiet"], l["load"] }' "$tmp/ratios"
