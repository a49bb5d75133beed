#!/bin/sh
# The players' list (userdata/users.dat) damaged in each way a file can be: random bytes, a FIFO, a
# folder, 5 MB of noise. A player with progress (every stage open, so Duel is open to them) is made
# first. Then, for each damage, the game is started twice: the first start says the file was kept
# aside and lists the player again from their own file; the second start must find that list saved,
# so Play goes to the main menu with the player and their progress (Duel opens the level picker),
# never to the new player's certificate.
# Usage: sh on_xvfb.sh sh zubo_damaged_player_list.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config"
list="$tmp/user/userdata/users.dat"

# Duel on the main menu; waits for the level picker or the "Locked" card of a player without
# progress.
picker_or_locked() { screen_is LevelScreen || dialog_open "Locked"; }
duel() {
    click 683 379
    what="the level picker or the \"Locked\" card"
    await picker_or_locked
}

# The player and their progress, saved at the end of the run.
zubo_one_player
log="$tmp/log"
zubo_start -testlog
zubo_loaded
play_to_menu_or_certificate
screen_is MainMenu || fail "the player of the list was not found"
keys ctrl+alt+d        # developer keys on
keys u                 # every stage open
duel
screen_is LevelScreen || fail "Duel is locked after every stage was opened"
zubo_close
[ -s "$tmp/user/userdata/user1.dat" ] || fail "the player's file was not saved"

# Writes the damage of kind $1 in the list's place.
damage() {
    rm -rf "$list"
    case $1 in
        noise) "$python" -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(random.randbytes(300))' >"$list" ;;
        fifo) mkfifo "$list" ;;
        folder) mkdir "$list" ;;
        large) "$python" -c 'import random, sys; random.seed(5); sys.stdout.buffer.write(random.randbytes(5 << 20))' >"$list" ;;
    esac
}

for kind in noise fifo folder large; do
    damage "$kind"
    log="$tmp/log-$kind-1"
    zubo_start -testlog
    zubo_loaded
    await_dialog "File Kept"
    grep -q "listed again from their files" "$log" || fail "$kind: the players were not listed again"
    press_reported OK
    await_closed "File Kept"
    play_to_menu_or_certificate
    screen_is MainMenu || fail "$kind: the first start asked for a new player"
    zubo_close

    log="$tmp/log-$kind-2"
    zubo_start_to_menu_without "File Kept" \
        "$kind: the second start asked for a new player: the list made again was not saved" \
        "$kind: the second start found the list damaged again"
    duel
    screen_is LevelScreen || fail "$kind: the second start lost the player's progress"
    zubo_close
done
echo "PASS: after each damaged players' list, the second start listed the player with their progress"
