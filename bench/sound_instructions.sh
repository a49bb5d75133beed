#!/bin/sh
# Instructions the sound threads spend on a second of sound, the game's beside the yardstick's
# (build/bench/sound_peer playing the same song the plainest way), counted by callgrind: a count
# that neither the machine's load nor the cores the programs run on moves, where processor time
# (bench/idle_cpu.sh) moves with both.
#
# Each program runs under callgrind in turn, alike: SDL's disk driver writes the sound into a file
# in real time, as a sound card takes it; once the program has settled (the game's screen at rest
# and its song playing, the yardstick's device started) the counts are zeroed, and after the
# measured seconds they are dumped. Counted are the work of the sound threads: the device's
# callback (the game's mixer and limiter with the music it takes from its ring; the yardstick's
# decoding) and the game's music decoder thread. The seconds of sound are the bytes the driver
# wrote in the window (44100 frames of 4 bytes a second).
#
# Prints each side's instructions a second of sound, their ratio (the game's over the
# yardstick's; the goal is at most 1.2) and the row of docs/benchmarks.md.
# Usage: bench/sound_instructions.sh [menu|loading] [seconds] [build folder] [seconds to settle]
set -eu
scene=${1:-menu}
seconds=${2:-20}
build=${3:-build}
# Seconds after the program has settled before the count starts: the music's buffer fills and the
# song before it fades out first (under callgrind on a busy machine that takes its time).
settle=${4:-20}
tmp=$(mktemp -d)
pid=""
cleanup() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
command -v valgrind >/dev/null || { echo "sound_instructions: valgrind is needed" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk
export ZUBO_USER_DIR="$tmp/user" ZUBO_CONFIG_DIR="$tmp/config" ZUBO_STATE_DIR="$tmp/state" XDG_RUNTIME_DIR="$tmp"
case "$scene" in
menu) game="$build/idle_menu" ready='^music: ' ;;
loading) game="$build/zubo -testlog" ready='Screen at rest at .*: LoadingScreen' ;;
*) echo "usage: bench/sound_instructions.sh [menu|loading] [seconds] [build folder]" >&2; exit 2 ;;
esac

# Waits (at most ten minutes: under callgrind the game loads some fifty times slower) until the
# program's output in $1 has a line matching $2.
wait_for() {
    n=0
    until grep -q "$2" "$1" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { cat "$1" >&2; echo "sound_instructions: the program ended before: $3" >&2; exit 1; }
        n=$((n + 1))
        [ "$n" -lt 6000 ] || { echo "sound_instructions: waited 10 minutes for $3" >&2; exit 1; }
        sleep 0.1
    done
}

# Runs one side: $1 a name, $2 the functions counted (callgrind's --toggle-collect patterns,
# separated by blanks), $3 the output line that says it has settled, then the command.
# Prints "NAME INSTRUCTIONS SECONDS_OF_SOUND".
side() {
    name=$1 funcs=$2 settled=$3
    shift 3
    toggles=""
    for f in $funcs; do toggles="$toggles --toggle-collect=$f"; done
    SDL_DISKAUDIOFILE="$tmp/$name.raw" valgrind --tool=callgrind --callgrind-out-file="$tmp/$name.cg" \
        --dump-instr=no $toggles "$@" >"$tmp/$name.out" 2>&1 &
    pid=$!
    wait_for "$tmp/$name.out" "$settled" "$name to settle ($settled)"
    sleep "$settle"
    callgrind_control -z "$pid" >/dev/null 2>&1
    b0=$(stat -c %s "$tmp/$name.raw")
    sleep "$seconds"
    callgrind_control -d "$pid" >/dev/null 2>&1
    b1=$(stat -c %s "$tmp/$name.raw")
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    # The dump callgrind_control asked for is the newest file of the side.
    dump=$(ls -t "$tmp/$name".cg* | head -n 1)
    # ZUBO_SOUND_KEEP names a folder that keeps the dumps, for callgrind_annotate.
    [ -z "${ZUBO_SOUND_KEEP:-}" ] || { mkdir -p "$ZUBO_SOUND_KEEP"; cp "$dump" "$ZUBO_SOUND_KEEP/$name.cg"; }
    ir=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$dump" | head -n 1)
    echo "$name ${ir:-0} $(awk -v b=$((b1 - b0)) 'BEGIN { printf "%.3f", b / 176400 }')"
}

set -- $(side zubo '*Audio::Callback* *MusicPlayer::ThreadMain*' "$ready" $game)
game_ir=$2 game_s=$3
# The song the game played, for the yardstick: the menu's program says it; the loading screen
# plays the title song.
song=$(sed -n 's/^music: //p' "$tmp/zubo.out" | tail -n 1)
[ -n "$song" ] || song=music/1.mp3
# ZUBO_SOUND_PEER names another yardstick program (the one of another build).
set -- $(side peer '*::Play(*' 'sound_peer: playing' "${ZUBO_SOUND_PEER:-$build/bench/sound_peer}" "$build/data/$song")
peer_ir=$2 peer_s=$3
awk -v gi="$game_ir" -v gs="$game_s" -v pi="$peer_ir" -v ps="$peer_s" -v scene="$scene" -v seconds="$seconds" \
    -v song="$song" 'BEGIN {
    if (gs <= 0 || ps <= 0 || pi <= 0) { print "sound_instructions: no sound was counted"; exit 1 }
    g = gi / gs; p = pi / ps; ratio = g / p
    where = scene == "menu" ? "the main menu" : "the loading screen"
    printf "%s (%s): the game %.2f M instructions a second of sound (%.1f s), the yardstick %.2f M (%.1f s), ratio %.2f\n",
           where, song, g / 1e6, gs, p / 1e6, ps, ratio
    printf "| instructions of the sound threads a second of sound, %s | `bench/sound_instructions.sh %s %s` | the same song played by `sound_peer`, counted alike | %.2f: %.2f M beside %.2f M (callgrind; load does not move it) | at most 1.2 |\n",
           where, scene, seconds, ratio, g / 1e6, p / 1e6 }'
