#!/bin/sh
# The program without its content: a content folder that does not exist, and
# one whose manifest is missing or names a file that is not there. Each run
# ends at once with a clear message and a non-zero exit code, and so does a run with no display;
# none prints or writes a leak report.
# Usage: sh zubo_missing_content.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

export XDG_STATE_HOME="$tmp/state"
report="$tmp/state/zubo/mem_leaks.txt"

# Runs the program on the content folder $1 and expects exit code 1, the text $2 and no leak
# report: what the start made is still alive when it ends there, by design.
expect_fatal() {
    export ZUBO_CONTENT_DIR="$1"
    run_to_end "$zubo"
    [ "$rc" -eq 1 ] || fail "content $1: exit code $rc"
    grep -q "$2" "$tmp/log" || fail "content $1: no message \"$2\""
    grep -q "Leak" "$tmp/log" && fail "content $1: a leak report was printed"
    [ ! -e "$report" ] || fail "content $1: a leak report was written into the state folder"
}

expect_fatal "$tmp/nowhere" "FATAL ERROR: The game's content folder was not found: $tmp/nowhere"
mkdir -p "$tmp/empty"
expect_fatal "$tmp/empty" "FATAL ERROR: Resource file not found: properties/resources.xml"
mkdir -p "$tmp/broken/properties"
cat >"$tmp/broken/properties/resources.xml" <<'XML'
<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="Init">
    <Image id="IMAGE_CURSOR_POINTER" path="images/missing.png"/>
  </Resources>
  <Resources id="Load"/>
</ResourceManifest>
XML
expect_fatal "$tmp/broken" "FATAL ERROR: Failed to load image: images/missing.png"
[ ! -e "$tmp/user/users.dat" ] || fail "a failed start wrote the player's data"
# No display at all: the same end, with the reason.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
expect_fatal "$tmp/nowhere" "SDL could not start video"
echo "PASS: missing content and a missing display end with a message, exit code 1 and no leak report"
