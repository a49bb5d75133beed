#!/bin/sh
# The demo file's names that README.md and the manual page give are the ones the program writes:
# the default of -record, and the first numbered demo of -recnum, in the player's folder.
# Usage: sh on_xvfb.sh sh zubo_demo_file_name.sh <path of zubo> <source folder>
set -u
zubo=$1
source=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"

# The names a document gives: the default demo file ($1) and the first numbered one ($2), from
# the lines that describe -demofile and -recnum.
readme_default=$(sed -n 's/^| `-demofile=NAME` |.*default "\([^"]*\)".*/\1/p' "$source/README.md")
readme_numbered=$(sed -n 's/^| `-recnum\[=N\]` |.*("\([^"]*\)".*/\1/p' "$source/README.md")
man_default=$(sed -n 's/^The demo file (default "\([^"]*\)".*/\1/p' "$source/dist/zubo.6")
man_numbered=$(sed -n 's/^Records into the next numbered demo ("\([^"]*\)".*/\1/p' "$source/dist/zubo.6")
[ -n "$readme_default" ] && [ -n "$readme_numbered" ] || fail "README.md names no demo file for -demofile and -recnum"
[ -n "$man_default" ] && [ -n "$man_numbered" ] || fail "the manual page names no demo file for -demofile and -recnum"
[ "$readme_default" = "$man_default" ] ||
    fail "README.md names the demo file \"$readme_default\", the manual page \"$man_default\""
[ "$readme_numbered" = "$man_numbered" ] ||
    fail "README.md names the first numbered demo \"$readme_numbered\", the manual page \"$man_numbered\""

# What the program writes, from a fresh player's folder.
for case in "-record $readme_default" "-recnum $readme_numbered"; do
    set -- $case
    zubo_start "$1" -testlog
    zubo_loaded
    zubo_close
    written=$(cd "$tmp/user" && ls -- *.dmo 2>/dev/null | tr '\n' ' ')
    [ "$written" = "$2 " ] || fail "$1 wrote \"${written% }\", the documents say \"$2\""
    rm -f "$tmp/user"/*.dmo
done
echo "PASS: README.md, the manual page and the program name the demo file \"$readme_default\" and the first numbered one \"$readme_numbered\""
