#!/bin/sh
# The advertisement folder against a server that names more than it may hold: the real program
# reads an answer whose advertisements name 24 files of 2 MB each and one sent without a length,
# stores files until the folder's 32 MB are spent, refuses the rest with a line of the log each
# without taking their bodies (a stated length that does not fit is refused before the body, a
# body that runs past the room left is cut off), and removes the file of an earlier answer that
# this one no longer names. The test's server counts the bytes it sends: at most the folder's
# limit and one file's worth more. Started again on the same answer, the program does not ask for
# the files it refused.
# Usage: sh on_xvfb.sh sh zubo_ad_folder.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/site" "$tmp/user/ads"
zubo_one_player
cap=$((32 * 1024 * 1024))
one_file=$((2 * 1024 * 1024))

# The site: two popup advertisements of twelve files each, 2,000,000 bytes a file, and a "more"
# entry whose picture of 3,000,000 bytes comes without a length; no update.
site_address
python3 - "$tmp/site" "$site" <<'PY'
import os, sys
site, address = sys.argv[1], sys.argv[2]
lines = ["0", address + "/update.html"]
for ad in range(2):
    names = ["big%d_%02d.png" % (ad, n) for n in range(12)]
    for name in names:
        with open(os.path.join(site, name), "wb") as f:
            f.write(bytes([ad * 16 + len(name)]) * 2000000)
    lines.append("popup 400 300 | %s | 1 0" % " ".join(names))
with open(os.path.join(site, "stream.png"), "wb") as f:
    f.write(b"s" * 3000000)
lines.append("more Zubo Meadow | stream.png | 0 0")
open(os.path.join(site, "online.txt"), "w").write("\r\n".join(lines) + "\r\n")
PY
serve_site

# A file of an earlier answer.
printf 'old picture\n' >"$tmp/user/ads/spring.png"

# The files named are each reported: stored, refused or not asked for.
accounted() { [ "$(grep -c "AdFile[a-z ]*: \(big\|stream\)" "$log")" -ge 25 ]; }
# Every request the server took is over.
requests_over() { [ "$(grep -c '^GET ' "$tmp/served")" -eq "$(grep -c '^SENT ' "$tmp/served")" ]; }
# One run of the program on the answer; $1 names it. Sets sent to the body bytes served in it.
run_on_answer() {
    log="$tmp/log-$1"
    : >"$tmp/served"
    zubo_start -testlog
    what="the 25 files named reported in the $1 run"
    await accounted
    zubo_close
    what="the server's requests of the $1 run to end"
    await requests_over
    cp "$tmp/served" "$tmp/served-$1"
    sent=$(awk '/^SENT / { s += $3 } END { print s + 0 }' "$tmp/served")
    [ "$sent" -le $((cap + one_file)) ] ||
        fail "the server sent $sent bytes in the $1 run, more than the folder's $cap and one file"
}

run_on_answer first
[ ! -e "$tmp/user/ads/spring.png" ] || fail "the file no answer names was kept"
grep -q "AdFile removed: spring.png" "$log" || fail "the removal was not reported"
bytes=$(find "$tmp/user/ads" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
[ "$bytes" -le "$cap" ] || fail "the advertisement folder holds $bytes bytes"
stored=$(find "$tmp/user/ads" -type f -name 'big*' | wc -l)
[ "$stored" -eq 16 ] || fail "$stored files stored, not the 16 that fit"
[ ! -e "$tmp/user/ads/stream.png" ] || fail "the file that ran past the room left was kept"
refused=$(grep -c "Error on AdFile: \(big[0-9_]*\|stream\)\.png (the advertisement folder would pass 32 MB)" "$log")
[ "$refused" -eq 9 ] || fail "$refused files refused, not 9"
first_sent=$sent

run_on_answer second
for name in $(grep -o "Error on AdFile: [a-z0-9_]*\.png" "$tmp/log-first" | sed 's/.*: //'); do
    ! grep -q "^GET $name\$" "$tmp/served-second" || fail "$name, refused before, was asked for again"
    grep -q "AdFile skipped: $name (refused before" "$log" || fail "the second run did not say it skipped $name"
done
stored=$(find "$tmp/user/ads" -type f -name 'big*' | wc -l)
[ "$stored" -eq 16 ] || fail "$stored files kept after the second run, not 16"
echo "PASS: the folder kept under 32 MB ($bytes bytes in $stored files), $refused refused, the old file removed;" \
    "$first_sent and $sent bytes served, nothing refused asked again"
