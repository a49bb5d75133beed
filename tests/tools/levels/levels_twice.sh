#!/bin/sh
# Runs the level builder twice into fresh folders holding the content builder's tables, the first
# time on three worker processes and the second on one, and expects the same bytes in every file,
# the thumbnail sheet included: the levels come from fixed seeds, and what each level's checks
# find does not depend on the workers. The shots, which change no byte, are left to the build and
# the shipped levels' audit test (--audit 0). Keeps the sheet (every level on one page) in the artifacts
# folder for people to look at.
# Usage: sh levels_twice.sh <path of levels> <content folder> <artifacts folder>
set -u
levels=$1
content=$2
artifacts=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for run in a b; do
    mkdir -p "$tmp/$run/levels"
    mkdir -p "$tmp/$run/characters"
    cp "$content/levels/stages.cfg" "$content/levels/trophy.cfg" "$tmp/$run/levels/"
    cp "$content/characters/characters.cfg" "$tmp/$run/characters/"
    jobs=3
    [ "$run" = b ] && jobs=1
    "$levels" "$tmp/$run" --sheet "$tmp/$run.png" --jobs "$jobs" --audit 0 || { echo "FAIL: run $run"; exit 1; }
done
count=$(find "$tmp/a/levels" -name '*.dat' | wc -l)
[ "$count" -gt 55 ] || { echo "FAIL: only $count level files"; exit 1; }
diff -r "$tmp/a" "$tmp/b" || { echo "FAIL: the two builds differ"; exit 1; }
cmp "$tmp/a.png" "$tmp/b.png" || { echo "FAIL: the two sheets differ"; exit 1; }
mkdir -p "$artifacts"
cp "$tmp/a.png" "$artifacts/level-sheet.png"
echo "same bytes in $count level files; the sheet is $artifacts/level-sheet.png"
