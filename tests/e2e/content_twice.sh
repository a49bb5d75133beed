#!/bin/sh
# Runs the content builder twice into fresh folders and expects the same bytes in every file,
# the contact sheet included: the content is made from fixed seeds, never from the clock.
# Usage: sh content_twice.sh <path of content>
set -u
content=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for run in a b; do
    "$content" "$tmp/$run" --gallery "$tmp/$run.png" 2>/dev/null || { echo "FAIL: run $run"; exit 1; }
done
count=$(find "$tmp/a" -type f | wc -l)
[ "$count" -gt 300 ] || { echo "FAIL: only $count files"; exit 1; }
diff -r "$tmp/a" "$tmp/b" || { echo "FAIL: the two builds differ"; exit 1; }
cmp "$tmp/a.png" "$tmp/b.png" || { echo "FAIL: the two contact sheets differ"; exit 1; }
echo "same bytes in $count files"
