#!/bin/sh
# The resident memory of the game at its main menu: runs the real program on a
# virtual X server of its own with one named player, presses Play once the
# loading screen offers it, waits for the main menu at rest and two seconds of
# its song, and prints the program's resident set (VmRSS) and its peak (VmHWM)
# from /proc. It is the player's first start: the 3D test runs, and on the
# virtual server (no direct rendering) keeps the game in 2D. As a player has
# it, the game has a sound device (SDL's disk driver, writing in real time as a
# sound card takes it) and plays the menu's song: the run fails unless the
# device's last second is sound, not silence.
# Usage: sh bench/menu_memory.sh [path of zubo]   (goal: under 150 MiB)
set -u
here=$(cd "$(dirname "$0")" && pwd)
zubo=$(realpath "${1:-$here/../build/zubo}")
exec sh "$here/../tests/e2e/on_xvfb.sh" sh -c '
zubo=$1
here=$2/tests/e2e
tmp=$(mktemp -d)
trap "rm -rf \"\$tmp\"" EXIT
. "$here/zubo_run.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw"
mkdir -p "$tmp/config"
zubo_one_player
zubo_start -testlog
zubo_loaded
click 300 462          # Play: the main menu
await_screen MainMenu
pause 2                # the menu at rest, its song playing
grep -E "^(VmRSS|VmHWM)" /proc/$pid/status | tee "$tmp/status"
# The loudness of the last second the device took (16-bit stereo at 44100 frames a second), in
# dB under full scale: the song plays far over -55 dBFS, silence far under it.
level=$("$python" - "$tmp/sound.raw" <<"PY"
import array, math, os, sys
with open(sys.argv[1], "rb") as f:
    f.seek(max(0, os.path.getsize(sys.argv[1]) // 4 * 4 - 44100 * 4))
    samples = array.array("h", f.read(44100 * 4))
power = sum(s * s for s in samples) / max(1, len(samples))
print(int(10 * math.log10(power / 32768.0 ** 2)) if power > 0 else -200)
PY
)
echo "the last second of sound: $level dBFS"
[ "$level" -gt -55 ] || fail "the menu was silent ($level dBFS): no sound device or no song"
awk -v load="$(cut -d" " -f1 /proc/loadavg)" "{ kb[\$1] = \$2 } END {
    printf \"| resident memory at the main menu on an X server, 2D, the sound playing (VmRSS; the real program, a player\047s first start) | \140sh bench/menu_memory.sh\140 | none | %.1f MiB, its peak (VmHWM) %.1f MiB (load %s) | under 150 MiB |\\n\",
           kb[\"VmRSS:\"] / 1024, kb[\"VmHWM:\"] / 1024, load }" "$tmp/status"
zubo_close
' sh "$zubo" "$here/.."
