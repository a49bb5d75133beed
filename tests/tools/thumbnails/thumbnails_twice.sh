#!/bin/sh
# Runs the thumbnail builder twice over the built content into fresh folders and expects the same
# bytes in every file, and the same bytes as the thumbnails the build put into the content folder.
# Usage: sh thumbnails_twice.sh <path of thumbnails> <content folder>
set -u
thumbnails=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for run in a b; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$thumbnails" "$content" "$tmp/$run" "$tmp/work-$run" >/dev/null ||
        { echo "FAIL: run $run"; exit 1; }
done
count=$(find "$tmp/a" -name '*.png' | wc -l)
[ "$count" -gt 55 ] || { echo "FAIL: only $count thumbnails"; exit 1; }
diff -r "$tmp/a" "$tmp/b" || { echo "FAIL: the two runs differ"; exit 1; }
diff -r "$tmp/a" "$content/levels/cached_thumbnails" || { echo "FAIL: the build's thumbnails differ"; exit 1; }
echo "same bytes in $count thumbnails"
