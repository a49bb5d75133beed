#!/bin/sh
# In a build that copies another build's content (ZUBO_CONTENT_FROM: the sanitizer build takes the
# g++ build's), this build's own builders, made by its compiler, make the whole content folder
# again and it holds the same files as the copied one, byte for byte: every picture, font, sound,
# table and the desktop icons of the content builder; every level, level background and level
# picture of the level builder (its checks without shots, --audit 0); every song of the music
# builder; every thumbnail of the thumbnail builder. A file made here and not copied, or copied
# and not made here, fails as a byte that differs does. Their random draws and their arithmetic
# come out alike from every compiler.
# The songs, the longest part, are made beside the others, which each need the one before: the
# content, the levels, then their thumbnails.
# Usage: sh built_as_copied.sh <content> <levels> <music> <thumbnails> <copied content folder>
#        <icons folder of the build copied from>
set -u
content=$1
levels=$2
music=$3
thumbnails=$4
copied=$5
copied_icons=$6
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# run NAME COMMAND...: runs a builder, its output in NAME.log, and fails with its end if it fails.
run() {
    name=$1
    shift
    "$@" >"$tmp/$name.log" 2>&1 || { tail -n 30 "$tmp/$name.log"; fail "the $name builder failed"; }
}
run music "$music" "$tmp/music" &
music_pid=$!
run content "$content" "$tmp/made" --icons "$tmp/icons"
run level "$levels" "$tmp/made" --audit 0
run thumbnail "$thumbnails" "$tmp/made" "$tmp/thumbnails" "$tmp/work"
wait "$music_pid" || exit 1
mv "$tmp/music" "$tmp/made/music"
mv "$tmp/thumbnails" "$tmp/made/levels/cached_thumbnails"

count=$(find "$tmp/made" "$tmp/icons" -type f | wc -l)
differ=$( (diff -rq "$tmp/made" "$copied"; diff -rq "$tmp/icons" "$copied_icons") | sed "s|$tmp/||g")
[ -z "$differ" ] || fail "$(echo "$differ" | wc -l) files not the same as the copied content ($copied):
$differ"
echo "the same bytes as the copied content in all $count files, none made or copied alone"
