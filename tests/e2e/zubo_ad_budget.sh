#!/bin/sh
# A server that fails every advertisement file it is asked for, in one of the ways the test's
# server makes (counting_server.py): "endless" files sent without a length and larger than a file
# may be (the program reads each up to the file limit, then refuses it), "short" ones that close
# before their stated length, "missing" ones answered 404 with a large body (the program reads and
# drops 128 KB of it, then gives it up). What the connection of a download that failed took in
# spends a budget of the run (8 MB); then the program asks for nothing more and says why for each
# file left. The test's server counts the bytes it sends: at most the budget and the four
# downloads under way when it was spent.
# Usage: sh on_xvfb.sh sh zubo_ad_budget.sh <path of zubo> endless|short|missing
set -u
zubo=$1
kind=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/site" "$tmp/user/ads"
zubo_one_player
files=100
mib=$((1024 * 1024))
case $kind in
    endless)
        error="Error on AdFile: endless[0-9]*\.png (larger than 2 MB)$"
        reason="the downloads not kept in this run took 8 MB or more" least=4 most=7 ;;
    short)
        # Each takes in its 1,999,000 bytes: the fifth passes the budget, three more under way.
        error="Error on AdFile: short[0-9]*\.png$"
        reason="the downloads not kept in this run took 8 MB or more" least=4 most=8 ;;
    missing)
        # Each takes in more than its 128 KB read: the 64th passes the budget at the latest.
        error="Error on AdFile: missing[0-9]*\.png$"
        reason="the downloads not kept in this run took 8 MB or more" least=16 most=67 ;;
    *) fail "no such kind of file: $kind" ;;
esac

# The site's answer: a popup advertisement for each file; the server makes each file as it sends it.
site_address
python3 - "$tmp/site" "$site" "$files" "$kind" <<'PY'
import os, sys
site, address, files, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
lines = ["0", address + "/update.html"]
lines += ["popup 400 300 | %s%03d.png | 1 0" % (kind, n) for n in range(files)]
open(os.path.join(site, "online.txt"), "w").write("\r\n".join(lines) + "\r\n")
PY
serve_site

# The files named are each reported: failed or not asked for.
accounted() { [ "$(grep -c "AdFile[a-z ]*: $kind" "$log")" -ge "$files" ]; }
requests_over() { [ "$(grep -c '^GET ' "$tmp/served")" -eq "$(grep -c '^SENT ' "$tmp/served")" ]; }
log="$tmp/log"
: >"$tmp/served"
zubo_start -testlog
what="the $files files named reported"
await accounted
zubo_close
what="the server's requests to end"
await requests_over
sent=$(awk -v k="$kind" '$1 == "SENT" && index($2, k) == 1 { s += $3 } END { printf "%.0f", s }' "$tmp/served")
bound=$((8 * mib + 4 * (2 * mib + 256 * 1024)))
[ "$sent" -le "$bound" ] || fail "the server sent $sent bytes of failed files, more than the budget's $bound"
failed=$(grep -c "$error" "$log")
[ "$failed" -ge "$least" ] && [ "$failed" -le "$most" ] ||
    fail "$failed files failed before the downloads ended, not $least to $most"
skipped=$(grep -c "AdFile skipped: $kind[0-9]*\.png ($reason)" "$log")
[ $((failed + skipped)) -eq "$files" ] || fail "$failed failed and $skipped skipped ($reason) of $files"
[ -z "$(ls "$tmp/user/ads")" ] || fail "a failed file was kept"
echo "PASS: of $files $kind files, $failed were asked for and failed, $skipped not asked for ($reason);" \
    "$sent bytes served"
