#!/bin/sh
# A run that faults on purpose while recording a demo: the program ends by its
# signal, "crash.txt" in the player's folder holds a complete report naming
# the faulting function, the demo is saved for the report, and the report
# mode starts (without a screen it says where the report is).
# Usage: sh zubo_crash_report.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null; cat "$tmp/user/crash.txt" 2>/dev/null; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:handle_segv=0"

mkdir -p "$tmp/user"
echo "an older report" >"$tmp/user/crash.txt"
run_to_end "$zubo" -record -crash
[ "$rc" -eq 139 ] || fail "exit code $rc, not the access violation's signal"

report="$tmp/user/crash.txt"
head -n 1 "$report" | grep -q '^Exception: Access Violation (code 0xc0000005) at address [0-9A-F]\{16\} in thread [0-9A-F]*' ||
    fail "first line"
grep -q 'HandleCommandLineParam' "$report" || fail "the faulting function is not named"
grep -q '^Logical Address: [0-9A-F]\{4\}:[0-9A-F]\{8\}' "$report" || fail "no logical address"
grep -q '^Build Num: ' "$report" || fail "no application lines"
[ "$(tail -c 1 "$report" | od -An -c | tr -d ' ')" = '\n' ] || fail "the report does not end with a line feed"
[ "$(tail -c 2 "$report" | head -c 1 | od -An -c | tr -d ' ')" != '\n' ] || fail "more than one line feed at the end"
[ -s "$tmp/user/ombrix.dmo" ] || fail "the demo was not saved"

# The report mode runs on after the crashed process ended; it says so.
pid=""
what="the report mode to say where the report is"
await grep -q "Its report is in $report" "$tmp/log"
echo "ok"
