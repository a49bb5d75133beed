#!/bin/sh
# Runs the real program with its sound written to a file by SDL's disk audio driver: one named
# player starts the first level of quick play, takes the character offered and fires two shots.
# The output while the player aims between the shots (the level's song, nothing else sounding)
# must not be silence (over -55 dBFS: the song plays at the program's starting master gain, and
# silence is far under it); nor the output from the level's start to the character choice. The
# recording is kept as level_mix.wav in the artifact folder, to listen to.
# Usage: sh on_xvfb.sh sh zubo_level_sound.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/out.raw"
mkdir -p "$tmp/config" "$artifacts"
zubo_one_player

# The bytes the driver has written so far (16-bit stereo frames, 4 bytes each).
written() { stat -c %s "$tmp/out.raw" 2>/dev/null || echo 0; }
# The loudness of the bytes from $1 to $2 of the output, in dB under full scale (RMS).
level() {
    "$python" - "$tmp/out.raw" "$1" "$2" <<'PY'
import array, math, sys
with open(sys.argv[1], "rb") as f:
    f.seek(int(sys.argv[2]) // 4 * 4)
    data = f.read(int(sys.argv[3]) // 4 * 4 - int(sys.argv[2]) // 4 * 4)
samples = array.array("h", data)
power = sum(s * s for s in samples) / max(1, len(samples))
print(int(10 * math.log10(power / 32768.0 ** 2)) if power > 0 else -200)
PY
}

zubo_start -testlog
zubo_first_level
start=$(written)
await_dialog "Choose Character"
pause 2                # the dialog waits for the player: two seconds of its sound
at_level=$(level "$start" "$(written)")
press_reported Play    # the character offered
await_closed "Choose Character"
await_aim
orange_peg || fail "no orange peg found"
fire $spot             # the first shot, at an orange peg
await_shot_end
aiming=$(written)
move 380 300
pause 4                # the player aims: only the music sounds
between=$(level "$aiming" "$(written)")
fire 380 300           # the second shot
pause 4                # its sound
zubo_shoot after_shots
kill -0 "$pid" 2>/dev/null || fail "the program ended during the shots"
zubo_close
"$python" - "$tmp/out.raw" "$artifacts/level_mix.wav" <<'PY'
import sys, wave
with wave.open(sys.argv[2], "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(44100)
    out.writeframes(open(sys.argv[1], "rb").read())
PY
echo "the level's start at $at_level dBFS, between the shots at $between dBFS (RMS)"
[ "$at_level" -gt -55 ] || fail "the level starts in silence ($at_level dBFS)"
[ "$between" -gt -55 ] || fail "silence between the shots ($between dBFS)"
echo "PASS: the level's song sounds from its start and between its shots"
