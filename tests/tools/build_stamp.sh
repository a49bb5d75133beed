#!/bin/sh
# The build number and date: cmake/BuildStamp.cmake takes them from the sources' history (the
# count of commits and the commit's date), from SOURCE_DATE_EPOCH and ZUBO_BUILD_NUMBER when set,
# and gives none without a history; it leaves its file untouched when nothing changed, so that
# the program is not linked again. stamp_build writes them over the program's placeholder, and
# refuses a program with none or with two.
# Usage: sh build_stamp.sh <BuildStamp.cmake> <path of stamp_build>
set -u
script=$1
stamp_build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset SOURCE_DATE_EPOCH ZUBO_BUILD_NUMBER

# Three commits, the last of 2001-09-08 23:46:40 UTC (999992800 s), which is the 9th where its
# committer was (+0500).
mkdir "$tmp/repo"
for n in 1 2 3; do
    echo "$n" >"$tmp/repo/file"
    git -C "$tmp/repo" init -q 2>/dev/null
    git -C "$tmp/repo" add file
    GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t \
        GIT_AUTHOR_DATE="@$((999992800 - 3 + n)) +0000" GIT_COMMITTER_DATE="@$((999992800 - 3 + n)) +0500" \
        git -C "$tmp/repo" commit -q -m "$n" || fail "could not make the history"
done
mkdir "$tmp/exported"

# The source folder, the environment, the stamp expected.
while IFS='|' read -r source environment expected; do
    rm -f "$tmp/stamp"
    env $environment cmake -DSOURCE="$tmp/$source" -DOUTPUT="$tmp/stamp" -P "$script" || fail "$source $environment: the script failed"
    [ "$(cat "$tmp/stamp")" = "$expected" ] || fail "$source $environment: \"$(cat "$tmp/stamp")\", not \"$expected\""
done <<'CASES'
repo|NOTHING=|3 2001-09-08
repo|SOURCE_DATE_EPOCH=1700000000|3 2023-11-14
repo|ZUBO_BUILD_NUMBER=77|77 2001-09-08
exported|NOTHING=|0 
exported|ZUBO_BUILD_NUMBER=12 SOURCE_DATE_EPOCH=0|12 1970-01-01
CASES
ZUBO_BUILD_NUMBER=123456789 cmake -DSOURCE="$tmp/repo" -DOUTPUT="$tmp/stamp" -P "$script" 2>/dev/null &&
    fail "a build number of 9 digits was taken"

# Unchanged, the stamp is not written again.
cmake -DSOURCE="$tmp/repo" -DOUTPUT="$tmp/stamp" -P "$script"
touch -d @1000 "$tmp/stamp"
cmake -DSOURCE="$tmp/repo" -DOUTPUT="$tmp/stamp" -P "$script"
[ "$(stat -c %Y "$tmp/stamp")" = 1000 ] || fail "the unchanged stamp was written again"

# The program's placeholder: 8 zeros and 72 capital letters. Zeros before other letters are not one.
letters=$(printf 'A%.0s' $(seq 72))
placeholder="00000000$letters"
printf 'head00000000ABCabc%stail' "$placeholder" >"$tmp/program"
"$stamp_build" "$tmp/program" "$tmp/stamp" || fail "stamp_build refused a program with one placeholder"
printf 'head00000000ABCabc000000032001-09-08' >"$tmp/want"
head -c 62 /dev/zero >>"$tmp/want"
printf tail >>"$tmp/want"
cmp -s "$tmp/program" "$tmp/want" || fail "the stamped program is not as expected: $(od -An -c "$tmp/program")"
for bad in "none" "$placeholder$placeholder"; do
    printf '%s' "$bad" >"$tmp/program"
    "$stamp_build" "$tmp/program" "$tmp/stamp" 2>/dev/null && fail "stamp_build took a program with \"$bad\""
    [ "$(cat "$tmp/program")" = "$bad" ] || fail "a refused program was written"
done
echo "PASS: the build number and date come from the history, the environment, or nowhere, and go over the placeholder"
