#!/bin/sh
# In a build that copies another build's content (ZUBO_CONTENT_FROM: the sanitizer build takes the
# g++ build's), this build's own content and level builders, made by its compiler, make the same
# bytes as the copied content: every picture, sound and table of the content builder, every level,
# level background and level picture of the level builder (its checks without shots, --audit 0).
# Their random draws and their arithmetic come out alike from every compiler.
# Usage: sh built_as_copied.sh <path of content> <path of levels> <copied content folder>
set -u
content=$1
levels=$2
copied=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$content" "$tmp/made" >"$tmp/content.log" 2>&1 || { tail -n 30 "$tmp/content.log"; fail "the content builder failed"; }
"$levels" "$tmp/made" --audit 0 >"$tmp/levels.log" 2>&1 || { tail -n 30 "$tmp/levels.log"; fail "the level builder failed"; }
count=0
differ=0
for file in $(cd "$tmp/made" && find . -type f | sort); do
    count=$((count + 1))
    cmp -s "$tmp/made/$file" "$copied/$file" || { echo "differs from the copied content: $file"; differ=$((differ + 1)); }
done
[ "$count" -gt 400 ] || fail "only $count files made"
[ "$differ" -eq 0 ] || fail "$differ of $count files differ from the copied content ($copied)"
[ "$(find "$tmp/made/levels" -name '*.jpg' | wc -l)" -gt 50 ] || fail "too few level backgrounds made"
echo "the same bytes as the copied content in all $count files made"
