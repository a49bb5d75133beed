# Sourced by the end-to-end scripts, which set zubo (the program), here (this
# folder) and tmp (the run's folder, emptied at the end). The program runs on
# the X server with its folders in tmp.

# A run waits for what the program reports, never for a length of time: every step that
# depends on the game's state waits for the game's own report of it (its -testlog lines, its
# files, its window). Every wait has a deadline, ZUBO_E2E_WAIT seconds (four minutes by
# default), far beyond what a busy machine makes any step take: past it the run fails at once,
# saying what it waited for, with the tail of the program's log and a picture of the window
# (kept in ZUBO_TEST_ARTIFACTS/failed/, which the build's tests set to build/test-artifacts).
wait_limit=${ZUBO_E2E_WAIT:-240}
failures="${ZUBO_TEST_ARTIFACTS:-$(pwd)/test-artifacts}/failed"

# The lines of the program's log (by default $tmp/log) without the count of updates.
log_lines() { grep -v '^\(zubo: \)\{0,1\}Updates [0-9]*$' "${1:-${log:-$tmp/log}}" 2>/dev/null; }

# Fails the run: says why, keeps a picture of the window (of the whole screen before there is
# one) as failed/SCRIPT.png, ends the program and shows the tail of each of its logs.
fail() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        mkdir -p "$failures"
        picture="$failures/$(basename "$0" .sh).png"
        target=${window:-$(xwininfo -root 2>/dev/null | awk '/Window id:/ {print $4; exit}')}
        [ -n "$target" ] && "${python:-python3}" "$here/x11_window.py" save "$target" "$picture" 2>/dev/null &&
            echo "the window as it was: $picture"
    fi
    [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null
    for file in "$tmp"/log*; do
        [ -s "$file" ] || continue
        echo "--- the last lines of $(basename "$file") (after $(updates "$file") updates):"
        log_lines "$file" | tail -n 60
    done
    exit 1
}

# Runs "$@" every tenth of a second until it succeeds; fails when program $pid (when set) ends
# first or the deadline passes. The failure names what was waited for: $what when the caller set
# it (the wait functions below do), else the command.
await() {
    started=$(date +%s)
    ticks=0
    until "$@"; do
        [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for ${what:-$*}"
        ticks=$((ticks + 1))
        if [ $((ticks % 10)) -eq 0 ]; then
            waited=$(($(date +%s) - started))
            [ "$waited" -lt "$wait_limit" ] || fail "waited $waited s for ${what:-$*}"
            [ $((ticks % 600)) -ne 0 ] || echo "still waiting for ${what:-$*}" >&2
        fi
        sleep 0.1
    done
    what=""
}

# Waits for program $1 (by default $pid) to end; the failure names it as $what, when set.
await_end() {
    started=$(date +%s)
    while kill -0 "${1:-$pid}" 2>/dev/null; do
        [ $(($(date +%s) - started)) -lt "$wait_limit" ] ||
            fail "waited $wait_limit s for ${what:-program ${1:-$pid}} to end"
        sleep 0.1
    done
    what=""
}

# Runs "$@", a program that ends by itself, its output in $log (by default $tmp/log), and waits
# for its end; sets rc to its exit code.
run_to_end() {
    "$@" >"${log:-$tmp/log}" 2>&1 &
    ran=$!
    what="$(basename "$1")${2:+ $2}"
    await_end "$ran"
    wait "$ran"
    rc=$?
}

# The program's own time (-testlog): the last count of updates its log (by default $log) gave
# (100 a second).
updates() {
    n=$(sed -n 's/^\(zubo: \)\{0,1\}Updates \([0-9]*\)$/\2/p' "${1:-${log:-$tmp/log}}" 2>/dev/null | tail -n 1)
    echo "${n:-0}"
}
# Lets the program (started with -testlog) run $1 seconds of its own time, to watch it play: a
# slide or a shot that takes that long in the game has taken place however slow the machine.
# No step may depend on it: what a step needs, it waits for.
pause() {
    goal=$(awk -v now="$(updates)" -v s="$1" 'BEGIN { printf "%d", now + 25 + s * 100 }')
    what="$1 s of the game's time (update $goal)"
    await updates_reach "$goal"
}
updates_reach() { [ "$(updates)" -ge "$1" ]; }

# How many lines of the log match the basic regular expression $1.
count() { log_lines | grep -c "^\(zubo: \)\{0,1\}$1"; }
count_reach() { [ "$(count "$1")" -ge "$2" ]; }
# Waits until the log has $2 lines (1 by default) that match $1.
await_log() {
    what="the log's line \"$1\" (${2:-1} of them)"
    await count_reach "$1" "${2:-1}"
}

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
# The runs play the game's own dialogs: a desktop's dialog programs (zenity, kdialog), when the
# machine has them, would open windows of their own that take the keys sent to the game. Here
# they cannot run (127, as for a program not found), and the game asks in its own window.
mkdir -p "$tmp/nodialogs"
for program in zenity kdialog; do
    printf '#!/bin/sh\nexit 127\n' >"$tmp/nodialogs/$program"
    chmod +x "$tmp/nodialogs/$program"
done
export PATH="$tmp/nodialogs:$PATH"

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
    what="the window \"$1\" ($2)"
    await window_shown "$1" "$2"
}

# The window's title: the game's name and version, as -version prints them ("Zubo 0.1.0").
zubo_title() { "$zubo" -version | awk '/^Product: / {p = $2} /^Version: / {v = $2} END {print p " " v}'; }

# Starts the program with the given arguments, its output in $log (by default
# $tmp/log), and waits for its 800x600 window named after the game and its
# version; sets pid and window.
zubo_start() {
    title=$(zubo_title)
    window=""
    "$zubo" "$@" >"${log:-$tmp/log}" 2>&1 &
    pid=$!
    wait_for_window "$title" 800x600
}

# Asks the window to close, as a window manager's close button does, and
# expects the program to end with the given exit code (0 by default).
zubo_close() {
    "$python" "$here/close_window.py" "$window" || fail "could not send the close request"
    await_end
    wait "$pid"
    rc=$?
    [ "$rc" -eq "${1:-0}" ] || fail "exit code $rc"
}

# Starts a window manager (the command in window_manager, by default openbox with its own default
# settings: it frames the window, places it, sizes it as asked and makes it full screen, as a
# desktop does) and waits until it manages the screen; sets wm, which the caller's exit trap ends.
# A manager that names itself to the programs (as openbox does) manages the screen once it has;
# an older one (twm) once it holds the root window.
start_window_manager() {
    mkdir -p "$tmp/home"
    HOME="$tmp/home" ${window_manager:-openbox --sm-disable} >"$tmp/wm.log" 2>&1 &
    wm=$!
    what="the window manager to manage the screen"
    await wm_running
}
wm_running() {
    kill -0 "$wm" 2>/dev/null || { cat "$tmp/wm.log"; echo "FAIL: the window manager ended"; exit 1; }
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { [ "${window_manager:-openbox}" = twm ] && "$python" "$here/x11_window.py" managed; }
}

# The program's fatal-error box: it bears the caption of fatal errors and alone has no class.
fatal_box() { xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"FATAL ERROR\": ()") { print $1; exit }'; }
fatal_box_shown() { [ -n "$(fatal_box)" ]; }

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
click() { "$python" "$here/x11_window.py" click "$window" "$@" || fail "could not click $*"; }
keys() { "$python" "$here/x11_window.py" keys "$window" "$@" || fail "could not send $*"; }
move() { "$python" "$here/x11_window.py" move "$window" "$@" || fail "could not move to $*"; }
# Moves the pointer to ($1, $2) of the window and waits until the game (started with -testlog)
# reports that it has the pointer there ("Pointer at X,Y"): a key that acts where the pointer is
# (the developer keys' drop) or a click's aim then takes that place.
point() {
    move "$1" "$2"
    what="the game's report of the pointer at $1,$2 (now: $(pointer_now))"
    await pointer_is "$1,$2"
}
pointer_now() { log_lines | sed -n 's/^\(zubo: \)\{0,1\}Pointer at \([0-9-]*,[0-9-]*\)$/\2/p' | tail -n 1; }
pointer_is() { [ "$(pointer_now)" = "$1" ]; }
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
    what="the picture $1 (F11)"
    await test -s "$shot"
    cp "$shot" "$artifacts/$1.png"
    kill -0 "$pid" 2>/dev/null || fail "the program ended on $1"
}

# Lets a slide settle for the picture's sake (the step before it waited for what it needs),
# then shoots the window as zubo_shoot does.
shoot() {
    pause 1.5
    zubo_shoot "$1"
}

# ---- The state of the screens and dialogs, from the reports of a program started with -testlog
# (see DialogWatch: "Screen at rest at 0,0 800x600: MainMenu", "Screen closed: MainMenu",
# "Dialog 10 "Level Complete!" at rest at ...", "Dialog 10 "Level Complete!" closed").

# The screen on top: the one at rest that came to rest last and has not closed since (its
# class: MainMenu, LevelScreen, Board, ...); empty before any.
screen_now() {
    log_lines | awk '
        function drop(name,   i, j) {
            for (i = n; i > 0; i--)
                if (s[i] == name) { for (j = i; j < n; j++) s[j] = s[j + 1]; n--; return }
        }
        /^(zubo: )?Screen at rest at / { drop($NF); s[++n] = $NF }
        /^(zubo: )?Screen closed: / { drop($NF) }
        END { if (n) print s[n] }'
}
screen_is() { [ "$(screen_now)" = "$1" ]; }
# Waits until screen $1 is the one on top, at rest.
await_screen() {
    what="the screen $1 at rest on top (now: $(screen_now))"
    await screen_is "$1"
}

# Exit 0 while a dialog headed $1 is open: reported at rest and not closed since.
dialog_open() {
    log_lines | awk -v want="$1" '
        /^(zubo: )?Dialog [0-9]* ".*" at rest at / {
            line = $0; sub(/^(zubo: )?Dialog [0-9]* "/, "", line); sub(/" at rest at .*$/, "", line)
            id = $0; sub(/^(zubo: )?Dialog /, "", id); sub(/ .*$/, "", id)
            open[id] = line
        }
        /^(zubo: )?Dialog [0-9]* ".*" closed$/ {
            id = $0; sub(/^(zubo: )?Dialog /, "", id); sub(/ .*$/, "", id)
            delete open[id]
        }
        END { for (id in open) if (open[id] == want) found = 1; exit !found }'
}
dialog_closed() { ! dialog_open "$1"; }
# Waits until a dialog headed $1 is open, at rest.
await_open() {
    what="a dialog \"$1\" at rest"
    await dialog_open "$1"
}
# Waits until no dialog headed $1 is open (the one pressed has gone).
await_closed() {
    what="the dialog \"$1\" to close"
    await dialog_closed "$1"
}

# How many times the log reported a dialog headed $1 at rest.
rested() { count "Dialog [0-9]* \"$1\" at rest"; }
rested_reach() { [ "$(rested "$1")" -ge "$2" ]; }
# Waits until the dialog headed $1 has come to rest for the $2nd time (1 by default).
await_dialog() {
    what="the dialog \"$1\" at rest (time ${2:-1})"
    await rested_reach "$1" "${2:-1}"
}
# How many times the log reported a button labelled $1 (of a dialog or a screen).
shown() { count "Button [0-9]* \"$1\" of "; }
# Waits until a button labelled $1 has been reported for the $2nd time (1 by default).
await_button() {
    what="the button \"$1\" at rest (time ${2:-1})"
    await count_reach "Button [0-9]* \"$1\" of " "${2:-1}"
}
# Clicks the middle of the button labelled $1 that the log reported last ("Button 1000 "OK" of
# dialog 32 at 235,263 330x40"); fails when none was reported.
press_reported() {
    set -- "$1" $(sed -n "s/.*Button [0-9]* \"$1\" of [a-z0-9 ]* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p" \
        "${log:-$tmp/log}" | tail -n 1)
    [ $# -eq 5 ] || fail "no button \"$1\" was reported"
    click $(($2 + $4 / 2)) $(($3 + $5 / 2))
}

# Waits for the loading screen of a program started with -testlog to come to
# rest with its Play button (the program logs it), however long the loading
# takes on a busy machine.
zubo_loaded() {
    await_log "Screen at rest at .*: LoadingScreen$"
}

# The advertisement site of the test's counting server (counting_server.py): site_address picks
# a free port and sets site to the site's address; serve_site serves "$tmp/site" there, logging
# to "$tmp/served", waits until it answers and sets the program's server host to it.
site_address() {
    port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    site="http://127.0.0.1:$port"
}
site_answers() { "$python" -c "import urllib.request; urllib.request.urlopen('$site/online.txt')" 2>/dev/null; }
serve_site() {
    "$python" "$here/counting_server.py" "$tmp/site" "$port" "$tmp/served" >"$tmp/server.log" 2>&1 &
    server=$!
    what="the test server to answer"
    pid=$server
    await site_answers
    printf '[SOFTWARE\\Ombrix\\Zubo]\nServerHost=sz:127.0.0.1:%s\n' "$port" >>"$tmp/config/LocalMachine.settings"
}

# Play on the loading screen; waits for the main menu, or the new player's certificate of a game
# that lists no player.
menu_or_certificate() { screen_is MainMenu || dialog_open "NEW USER"; }
play_to_menu_or_certificate() {
    click 300 462
    what="the main menu or the new player's certificate"
    await menu_or_certificate
}
# A start of the program (-testlog) that a player's list leads from Play to the main menu, with no
# dialog headed $1 on the way; fails saying $2 when the new player's certificate comes instead,
# and $3 when that dialog came.
zubo_start_to_menu_without() {
    zubo_start -testlog
    zubo_loaded
    play_to_menu_or_certificate
    screen_is MainMenu || fail "$2"
    [ "$(rested "$1")" -eq 0 ] || fail "$3"
}

# From the loading screen of a program just started (with -testlog) with one player: Play, the
# developer keys on (F11 shoots), every stage open, and the first level of quick play started,
# the board at rest.
zubo_first_level() {
    zubo_loaded
    click 300 462          # Play
    await_screen MainMenu
    keys ctrl+alt+d        # developer keys on: F11 shoots
    keys u                 # every stage open
    click 683 237          # Quick Play
    await_screen LevelScreen
    click 140 170          # the first level
    await_log "Level started: "
    await_screen Board
}

# ---- The board's shots, from its reports: "Ready to aim: player 1 score 0 balls 10" (a click
# fires), "Shot fired: player 1 shot 1", and the level's start and end.

# The board's last report of its turns: "Ready to aim: player N", "Shot fired: player N", "Level
# started" or "Level over".
turn_now() {
    log_lines | sed -n 's/^\(zubo: \)\{0,1\}\(Ready to aim: player [0-9]*\|Shot fired: player [0-9]*\|Level started\|Level over\)[: ].*/\2/p' |
        tail -n 1
}
turn_is() { [ "$(turn_now)" = "$1" ]; }
shot_not_in_flight() { case $(turn_now) in "Shot fired"*) return 1 ;; esac; }
# Waits until a click on the board fires the player's ball (the first player's: in a duel the
# computer may have the turn).
await_aim() {
    what="the board ready for the player to aim (now: $(turn_now))"
    await turn_is "Ready to aim: player 1"
}
# Fires at ($1, $2): once the board is ready, the launcher is turned to the spot (the game's
# half second for it), the click given and the shot's start reported.
fire() {
    await_aim
    point "$1" "$2"
    pause 0.5
    fired=$(count "Shot fired: player 1 ")
    click "$1" "$2"
    what="the shot at $1,$2 to be fired"
    await count_reach "Shot fired: player 1 " $((fired + 1))
}
# Waits until the shot fired last has ended: its score banked and the board ready to aim again
# (for either player), or the level over.
await_shot_end() {
    what="the shot to end"
    await shot_not_in_flight
}

# The board's menu (its button in the bottom left corner), open.
board_menu() {
    click 40 560
    await_open MENU
}

# The board's menu's Main Menu button (the menu open): leaving asks "Leave Game?" first once the
# player has fired a shot, while the question is new; it is answered Leave. Waits for the game
# left (kept or not) and the main menu.
leave_to_menu() {
    asked=$(rested "Leave Game?")
    left=$(count "Game left: ")
    press_reported "Main Menu"
    what="\"Leave Game?\" or the game left"
    await asked_or_left "$asked" "$left"
    if [ "$(rested "Leave Game?")" -gt "$asked" ]; then
        press_reported Leave
        await_log "Game left: " $((left + 1))
    fi
    await_screen MainMenu
}
asked_or_left() { [ "$(rested "Leave Game?")" -gt "$1" ] || [ "$(count "Game left: ")" -gt "$2" ]; }
