#!/bin/sh
# The resident memory of the game at its main menu: runs the real program on a
# virtual X server of its own with one named player, presses Play, waits for
# the main menu to settle and prints the program's resident set (VmRSS) and
# its peak (VmHWM) from /proc. It is the player's first start: the 3D test
# runs, and on the virtual server (no direct rendering) keeps the game in 2D.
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
mkdir -p "$tmp/config"
zubo_one_player
zubo_start
sleep 6
click 300 462          # Play: the main menu
sleep 8
grep -E "^(VmRSS|VmHWM)" /proc/$pid/status | tee "$tmp/status"
awk -v load="$(cut -d" " -f1 /proc/loadavg)" "{ kb[\$1] = \$2 } END {
    printf \"| resident memory at the main menu on an X server, 2D (VmRSS; the real program, a player\047s first start) | \140sh bench/menu_memory.sh\140 | none | %.1f MiB, its peak (VmHWM) %.1f MiB (load %s) | under 150 MiB |\\n\",
           kb[\"VmRSS:\"] / 1024, kb[\"VmHWM:\"] / 1024, load }" "$tmp/status"
zubo_close
' sh "$zubo" "$here/.."
