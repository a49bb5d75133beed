#!/bin/sh
# A player's folder that cannot be written: a player and their progress are saved there by a first
# run, then the folder is mounted read-only (in a mount namespace of the script's own, which holds
# for root too). The next start tells "Progress Not Saved" with the reason (a read-only file
# system) on its first screen, before Play is pressed; the game then goes on to the main menu, and
# the run ends with exit code 3 (progress could not be saved).
# Usage: sh on_xvfb.sh sh zubo_read_only_player.sh <path of zubo>
set -u
if [ -z "${ZUBO_OWN_MOUNTS:-}" ]; then
    # Root makes the namespace itself; anyone else as the root of a user namespace of their own.
    as=""
    [ "$(id -u)" -eq 0 ] || as="--map-root-user"
    ZUBO_OWN_MOUNTS=1 exec unshare $as --mount sh "$0" "$@"
fi
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'umount "$tmp/user" 2>/dev/null; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config"

zubo_one_player
zubo_start -testlog
zubo_loaded
click 300 462          # Play
await_screen MainMenu
zubo_close
[ -s "$tmp/user/userdata/user1.dat" ] || fail "the player's file was not saved"

mount --bind "$tmp/user" "$tmp/user" && mount -o remount,bind,ro "$tmp/user" ||
    fail "could not mount the player's folder read-only"
log="$tmp/log2"
zubo_start -testlog
zubo_loaded
await_dialog "Progress Not Saved"
[ "$(count "Screen at rest at .*: MainMenu$")" -eq 0 ] || fail "the main menu came before the notice"
grep -q "^\(zubo: \)\{0,1\}Not saved: .*Read-only file system" "$log" || fail "the notice's reason is not the read-only folder"
press_reported OK
await_closed "Progress Not Saved"
click 300 462          # Play
await_screen MainMenu
zubo_close 3
echo "PASS: a read-only player's folder was told on the first screen, with its reason, and the run ended with exit code 3"
