#!/bin/sh
# -version prints the product, its version, and the build number and date that the build wrote
# into the program (build_stamp.txt of the build folder), and ends with 0 at once: with no display
# and no player's folder, it needs neither and makes none.
# Usage: sh zubo_version.sh <path of zubo> <version> <build stamp file> <source folder>
set -u
zubo=$1
version=$2
stamp=$3
source=$4
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
unset DISPLAY WAYLAND_DISPLAY
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state"
unset ZUBO_USER_DIR ZUBO_CONFIG_DIR

read -r number date <"$stamp" || fail "no build stamp in $stamp"
# A build of a checkout with its history has a number and a date.
if git -C "$source" rev-parse HEAD >/dev/null 2>&1; then
    [ "$number" -gt 0 ] && [ -n "$date" ] || fail "a build of a git checkout stamped \"$number $date\""
fi
run_to_end "$zubo" -version
[ "$rc" -eq 0 ] || fail "exit code $rc"
expected="Product: Zubo
Version: $version
Build Num: $number
Build Date: $date"
[ "$(cat "$tmp/log")" = "$expected" ] || fail "-version printed
$(cat "$tmp/log")
and not
$expected"
# (nodialogs holds the runs' stand-ins for the desktop's dialog programs, made by zubo_run.sh.)
made=$(ls -A "$tmp" | grep -v '^\(log\|nodialogs\)$' | tr '\n' ' ')
[ -z "$made" ] || fail "-version made $made"
echo "PASS: -version printed the version $version, build $number of $date"
