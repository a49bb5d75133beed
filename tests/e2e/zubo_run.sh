# Sourced by the end-to-end scripts, which set zubo (the program), here (this
# folder) and tmp (the run's folder, emptied at the end). The program runs on
# the X server with its folders in tmp.

fail() { echo "FAIL: $*"; grep -hv '^\(zubo: \)\{0,1\}Updates [0-9]*$' "$tmp"/log* 2>/dev/null; exit 1; }

# A run waits for what the program reports, never for a wall-clock budget: a busy machine may
# make any step slow. A run that hangs meets the test's own generous time limit instead
# (tests/CMakeLists.txt), and says what it was waiting for once a minute.

# Runs "$@" every tenth of a second until it succeeds; fails when program $pid ends first.
await() {
    waited=0
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for: $*"
        waited=$((waited + 1))
        [ $((waited % 600)) -ne 0 ] || echo "still waiting for: $*" >&2
        sleep 0.1
    done
}

# Waits for program $1 (by default $pid) to end, however long it takes.
await_end() {
    waited=0
    while kill -0 "${1:-$pid}" 2>/dev/null; do
        waited=$((waited + 1))
        [ $((waited % 600)) -ne 0 ] || echo "still waiting for program ${1:-$pid} to end" >&2
        sleep 0.1
    done
}

# The program's own time (-testlog): the last count of updates its log gave (100 a second).
updates() {
    n=$(sed -n 's/^\(zubo: \)\{0,1\}Updates \([0-9]*\)$/\2/p' "${log:-$tmp/log}" | tail -n 1)
    echo "${n:-0}"
}
# Waits while the program (started with -testlog) runs $1 seconds of its own time, so that a
# slide or a shot that takes that long in the game has taken place however slow the machine.
pause() {
    goal=$(awk -v now="$(updates)" -v s="$1" 'BEGIN { printf "%d", now + 25 + s * 100 }')
    await updates_reach "$goal"
}
updates_reach() { [ "$(updates)" -ge "$1" ]; }

unset SDL_VIDEODRIVER
# The system's Python drives the window (every click and key is a run of its
# own): a version manager's shim in front of it on the PATH can take seconds to
# start each time on a busy machine.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
# In the sanitizer build: what the system's display libraries keep is theirs.
# SDL unloads some of them (X and GL drivers) before exit, so their blocks
# cannot even be named for a suppression: the whole program's leak check is
# left to the unit tests, which run without a window.
export LSAN_OPTIONS="suppressions=$here/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ZUBO_USER_DIR="$tmp/user" ZUBO_CONFIG_DIR="$tmp/config" XDG_RUNTIME_DIR="$tmp"

# Waits for a window of program $pid titled $1 and of size $2 (WxH); sets window.
# The window counts once it is shown and the same window half a second later:
# SDL makes its window again when the 3D device needs a window of another kind,
# and a slow build can be caught between the two.
find_window() {
    xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" -v s="$2" 'index($0, t) && index($0, s) {print $1; exit}'
}
window_shown() {
    window=$(find_window "$1" "$2")
    if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; then
        sleep 0.5
        [ "$(find_window "$1" "$2")" = "$window" ] && return 0
    fi
    window=""
    return 1
}
wait_for_window() {
    await window_shown "$1" "$2"
}

# Starts the program with the given arguments, its output in $log (by default
# $tmp/log), and waits for its 800x600 window named after the game and its
# version ("Zubo 0.1.0", as -version says); sets pid and window.
zubo_start() {
    title=$("$zubo" -version)
    "$zubo" "$@" >"${log:-$tmp/log}" 2>&1 &
    pid=$!
    wait_for_window "$title" 800x600
}

# Asks the window to close, as a window manager's close button does, and
# expects the program to end with the given exit code (0 by default).
zubo_close() {
    "$python" "$here/close_window.py" "$window" || { kill "$pid"; fail "could not send the close request"; }
    await_end
    wait "$pid"
    rc=$?
    [ "$rc" -eq "${1:-0}" ] || fail "exit code $rc"
}

# Writes the player list of one player "Tester" (list version 1, use stamp 1,
# file number 1) into the player's folder.
zubo_one_player() {
    mkdir -p "$tmp/user/userdata"
    "$python" - "$tmp/user/userdata/users.dat" <<'PY'
import struct, sys
name = b"Tester"
open(sys.argv[1], "wb").write(struct.pack("<iH", 1, 1) + struct.pack("<h", len(name)) + name +
                              struct.pack("<ii", 1, 1))
PY
}

# The window's input, for scripts that drive the program with the mouse and keys.
click() { "$python" "$here/x11_window.py" click "$window" "$@" || { kill "$pid"; fail "could not click $*"; }; }
keys() { "$python" "$here/x11_window.py" keys "$window" "$@" || { kill "$pid"; fail "could not send $*"; }; }
move() { "$python" "$here/x11_window.py" move "$window" "$@" || { kill "$pid"; fail "could not move to $*"; }; }
# Exit 0 while an orange peg shows on the field.
# Pegs shimmer and flash as a level begins, so the field is looked at again for a
# second of the game's own time before the answer is no; then the window as the X
# server shows it is kept in the artifact folder, if there is one. Sets spot to the
# peg's middle ("x y").
orange_peg() {
    tries=0
    until spot=$("$python" "$here/x11_window.py" peg "$window" e77d19 90 60 720 570 2>/dev/null); do
        tries=$((tries + 1))
        if [ "$tries" -ge 10 ]; then
            [ -z "${artifacts:-}" ] || "$python" "$here/x11_window.py" save "$window" "$artifacts/no_orange_peg.png"
            return 1
        fi
        pause 0.1
    done
}

# Shoots the window with F11 (the developer keys must be on) and keeps the picture as
# $artifacts/$1.png; fails when no picture comes or the program has ended.
n=0
zubo_shoot() {
    keys F11
    n=$((n + 1))
    shot="$tmp/user/_screenshots/image$n.png"
    await test -s "$shot"
    cp "$shot" "$artifacts/$1.png"
    kill -0 "$pid" 2>/dev/null || fail "the program ended on $1"
}

# Waits for a slide to settle, then shoots the window as zubo_shoot does.
shoot() {
    pause 1.5
    zubo_shoot "$1"
}

# Waits for the loading screen of a program started with -testlog to come to
# rest with its Play button (the program logs it), however long the loading
# takes on a busy machine.
zubo_loaded() {
    await grep -q "Screen at rest at" "${log:-$tmp/log}"
}

# From the loading screen of a program just started (with -testlog) with one player: Play, the
# developer keys on (F11 shoots), every stage open, and the first level of
# quick play started.
zubo_first_level() {
    zubo_loaded
    click 300 462          # Play
    pause 1.5
    keys ctrl+alt+d        # developer keys on: F11 shoots
    keys u                 # every stage open
    click 683 237          # Quick Play
    pause 1.5
    click 140 170          # the first level
    await grep -q "Level started: " "${log:-$tmp/log}"
    pause 2
}

# How many times the log reported a dialog headed $1 at rest.
rested() { grep -c "Dialog [0-9]* \"$1\" at rest" "${log:-$tmp/log}"; }
rested_reach() { [ "$(rested "$1")" -ge "$2" ]; }
# Waits until the dialog headed $1 has come to rest for the $2nd time (1 by default).
await_dialog() { await rested_reach "$1" "${2:-1}"; }
# Clicks the middle of the button labelled $1 that the log reported last ("Button 1000 "Ok" of
# dialog 32 at 235,263 330x40"); fails when none was reported.
press_reported() {
    set -- "$1" $(sed -n "s/.*Button [0-9]* \"$1\" of [a-z0-9 ]* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p" \
        "${log:-$tmp/log}" | tail -n 1)
    [ $# -eq 5 ] || { kill "$pid"; fail "no button \"$1\" was reported"; }
    click $(($2 + $4 / 2)) $(($3 + $5 / 2))
}

# The board's menu's Main Menu button (the menu open): leaving asks "Leave Game?" first once the
# player has fired a shot, while the question is new; it is answered Leave.
leave_to_menu() {
    asked=$(rested "Leave Game?")
    press_reported "Main Menu"
    pause 2
    if [ "$(rested "Leave Game?")" -gt "$asked" ]; then
        press_reported Leave
        pause 2
    fi
}
