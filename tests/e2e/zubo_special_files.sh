#!/bin/sh
# Things in a file's place that no reader may wait on or read whole: a FIFO that nobody writes
# to, the device /dev/zero, a folder and a file larger than its kind are, each given to the real
# program as a replay on the command line, then handed over to it by a second copy, then put in
# the player's levels folder in the place of the first level, which is then started from the
# level picker. Each time the game says why it cannot be read, in the "Replay Load Error" or the
# "Load Error" message, and goes on: its updates go on, the message's OK closes it (after a level's
# error the level picker it was chosen in is back), and the run ends cleanly. A level file of
# another kind or a later version is refused in a level's words. A damaged base level of the
# player's own is set aside as a first start begins and told once, naming it and where it is kept;
# the adventure then plays on the game's own base level. Pictures of the screens after OK go to
# test-artifacts/load_error/, the notice of the base level set aside to
# test-artifacts/player_faults/own_base_level_set_aside.png.
# Usage: sh on_xvfb.sh sh zubo_special_files.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config"
zubo_one_player

# The window as it stands, kept as $1.png among the artifacts to look at.
pictures="${ZUBO_TEST_ARTIFACTS:-$tmp}/load_error"
mkdir -p "$pictures"
picture() {
    pause 1
    "$python" "$here/x11_window.py" save "$window" "$pictures/$1.png" || fail "no picture $1"
}

# Makes a thing of kind $1 at $2, larger than $3 when it is the oversized file.
make_special() {
    rm -rf "$2"
    mkdir -p "$(dirname "$2")"
    case $1 in
        fifo) mkfifo "$2" ;;
        zero) ln -s /dev/zero "$2" ;;
        folder) mkdir "$2" ;;
        oversized) truncate -s "$3" "$2" ;;
    esac
}
# The words of the reason each kind gives.
reason() {
    case $1 in
        fifo) echo "is a FIFO, not a file" ;;
        zero) echo "is a device, not a file" ;;
        folder) echo "is a folder, not a file" ;;
        oversized) echo "is too large" ;;
    esac
}
# Waits for message $1 at rest for the $2nd time, checks that the log gave reason $3 for file $4,
# lets the game run on and closes the message.
refused() {
    await_dialog "$1" "$2"
    grep -qF "'$4' $3" "$log" || fail "no \"$3\" for $4"
    pause 0.5              # the game's updates go on
    press_reported OK
    await_closed "$1"
}

for kind in fifo zero folder oversized; do
    log="$tmp/log-$kind"
    replay="$tmp/$kind.zubo"
    [ "$kind" = zero ] && replay=/dev/zero
    [ "$kind" = zero ] || make_special "$kind" "$replay" 17M
    zubo_start -testlog "-replay=$replay"
    refused "Replay Load Error" 1 "$(reason "$kind")" "$replay"

    # Handed over by a second copy, which ends at once.
    "$zubo" "-replay=$replay" >"$tmp/log2-$kind" 2>&1 &
    pid2=$!
    await_end "$pid2"
    wait "$pid2" || fail "the second copy ended with $?"
    refused "Replay Load Error" 2 "$(reason "$kind")" "$replay"

    # In the first level's place in the player's levels folder.
    level="$tmp/user/levels/meadow_1.dat"
    make_special "$kind" "$level" 2M
    await_screen MainMenu
    keys ctrl+alt+d        # developer keys on
    keys u                 # every stage open
    click 683 237          # Quick Play
    await_screen LevelScreen
    click 140 170          # the first level
    refused "Load Error" 1 "$(reason "$kind")" "$level"
    await_screen LevelScreen   # back where the level was chosen
    rm -rf "$level"
    zubo_close
done

# A level file of another kind (a zip archive), a saved game's bytes (its head: version, a byte 1,
# the challenge level 0, shots, score, balls, no challenge, the level's name, no duel; then the
# board's objects) and one that a later version of the game wrote, in the first level's place:
# each refused in a level's words, never a saved game's.
mkdir -p "$tmp/user/levels"
for kind in other saved newer; do
    log="$tmp/log-$kind"
    level="$tmp/user/levels/meadow_1.dat"
    case $kind in
        other) printf 'PK\003\004\024\000\000\000\010\000' >"$level"; words="The level is damaged and cannot be played." ;;
        saved) printf '\065\000\000\000\001\000\000\000\000\001\000\000\000\364\001\000\000\011\000\000\000\000\000\000\000\010\000meadow_1\000\001\000\000\000\377\377\377\377' >"$level"
            words="The level is damaged and cannot be played." ;;
        newer) printf '\066\000\000\000\001' >"$level"; words="The level was made by a newer version of the game and cannot be played by this one." ;;
    esac
    zubo_start -testlog
    zubo_loaded
    click 300 462          # Play
    await_screen MainMenu
    keys ctrl+alt+d        # developer keys on
    keys u                 # every stage open
    click 683 237          # Quick Play
    await_screen LevelScreen
    click 140 170          # the first level
    await_dialog "Load Error"
    grep -qF "Load Error: $words" "$log" || fail "the $kind level was not refused in a level's words"
    grep -qi "Load Error: .*save game" "$log" && fail "the $kind level was refused in a saved game's words"
    press_reported OK
    await_closed "Load Error"
    await_screen LevelScreen   # back where the level was chosen
    [ "$kind" = other ] && picture after_load_error_quick_play
    zubo_close
    rm -f "$level"
done

# A damaged base level of the player's own at a first start: set aside as the game starts, before
# any level, and told once, in words that name it and where it is kept in the player's folder (no
# path of the machine); the new player's certificate then leads into the adventure, whose first
# level plays on the game's own base level with no Load Error. The next start tells nothing.
rm -rf "$tmp/user" "$tmp/config"
mkdir -p "$tmp/config" "$tmp/user/levels"
printf 'PK\003\004\024\000\000\000\010\000' >"$tmp/user/levels/_base.dat"
log="$tmp/log-first"
zubo_start -testlog
zubo_loaded
await_dialog "File Kept"
grep -qF "File Kept: Your own base level, levels/_base.dat in your player folder, could not be read: its file is damaged. The file is kept as levels/_base.dat.unreadable. Every level stands on the game's own base level instead." "$log" ||
    fail "the base level set aside was not told in its words"
! grep "File Kept: " "$log" | grep -qF "$tmp" || fail "the notice shows a path of the machine"
[ -s "$tmp/user/levels/_base.dat.unreadable" ] && [ ! -e "$tmp/user/levels/_base.dat" ] ||
    fail "the base level was not set aside as the game started"
faults="${ZUBO_TEST_ARTIFACTS:-$tmp}/player_faults"
mkdir -p "$faults"
"$python" "$here/x11_window.py" save "$window" "$faults/own_base_level_set_aside.png" || fail "no picture of the notice"
press_reported OK
await_closed "File Kept"
click 300 462          # Play: no player yet, the certificate
await_open "NEW USER"
keys shift+t e s t e r
keys Return            # the seal: the adventure's first level
await_log "Level started: "
[ "$(rested "Load Error")" -eq 0 ] || fail "the adventure did not play on the game's own base level"
zubo_close
log="$tmp/log-next"
zubo_start_to_menu_without "File Kept" "the next start asked for a new player" \
    "the base level set aside was told again"
zubo_close
echo "PASS: a FIFO, /dev/zero, a folder and an oversized file were refused with their reason, levels of another kind or version in a level's words, OK led back to where the level was chosen, and a damaged base level of the player's own was set aside at the start and told once"
