#!/bin/sh
# A server that answers with many advertisement files, each sent without a length and larger than
# a file may be: the real program reads each only up to the file limit before refusing it, and the
# bodies of the files it refused may cost a run only a budget (8 MB); then it asks for nothing
# more and says so for each file left. The test's server counts the bytes it sends: at most the
# budget and the four downloads under way when it was spent.
# Usage: sh on_xvfb.sh sh zubo_ad_budget.sh <path of zubo>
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
files=100
mib=$((1024 * 1024))

# The site's answer: a popup advertisement for each file; the server makes each file's 3,000,000
# bytes as it sends them.
site_address
python3 - "$tmp/site" "$site" "$files" <<'PY'
import os, sys
site, address, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = ["0", address + "/update.html"]
lines += ["popup 400 300 | endless%03d.png | 1 0" % n for n in range(files)]
open(os.path.join(site, "online.txt"), "w").write("\r\n".join(lines) + "\r\n")
PY
serve_site

# The files named are each reported: refused or not asked for.
accounted() { [ "$(grep -c "AdFile[a-z ]*: endless" "$log")" -ge "$files" ]; }
requests_over() { [ "$(grep -c '^GET ' "$tmp/served")" -eq "$(grep -c '^SENT ' "$tmp/served")" ]; }
log="$tmp/log"
: >"$tmp/served"
zubo_start -testlog
what="the $files files named reported"
await accounted
zubo_close
what="the server's requests to end"
await requests_over
sent=$(awk '/^SENT endless/ { s += $3 } END { print s + 0 }' "$tmp/served")
bound=$((8 * mib + 4 * (2 * mib + 256 * 1024)))
[ "$sent" -le "$bound" ] || fail "the server sent $sent bytes of refused files, more than the budget's $bound"
refused=$(grep -c "Error on AdFile: endless[0-9]*\.png (larger than 2 MB)" "$log")
[ "$refused" -ge 4 ] || fail "only $refused files were read and refused before the budget was spent"
skipped=$(grep -c "AdFile skipped: endless[0-9]*\.png (the files refused in this run took 8 MB or more)" "$log")
[ $((refused + skipped)) -eq "$files" ] || fail "$refused refused and $skipped skipped of $files"
[ -z "$(ls "$tmp/user/ads")" ] || fail "a refused file was kept"
echo "PASS: of $files unlengthed files over the limit, $refused were read and refused, $skipped not asked for;" \
    "$sent bytes served"
