#!/bin/sh
# The program without its content: a content folder that does not exist, and
# one whose manifest is missing or names a file that is not there. Each run
# ends at once with a clear message and a non-zero exit code.
# Usage: sh zubo_missing_content.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Runs the program on the content folder $1 and expects exit code 1 and the text $2.
expect_fatal() {
    export ZUBO_CONTENT_DIR="$1"
    run_to_end "$zubo"
    [ "$rc" -eq 1 ] || fail "content $1: exit code $rc"
    grep -q "FATAL ERROR: $2" "$tmp/log" || fail "content $1: no message \"$2\""
}

expect_fatal "$tmp/nowhere" "The game's content folder was not found: $tmp/nowhere"
mkdir -p "$tmp/empty"
expect_fatal "$tmp/empty" "Resource file not found: properties/resources.xml"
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
expect_fatal "$tmp/broken" "Failed to load image: images/missing.png"
[ ! -e "$tmp/user/users.dat" ] || fail "a failed start wrote the player's data"
echo "PASS: missing content ends with a message and exit code 1"
