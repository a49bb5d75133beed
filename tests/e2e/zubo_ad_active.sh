#!/bin/sh
# An answer that marks one of its popup advertisements active: the list does not keep that popup,
# so the real program neither fetches its file nor keeps it, and a second start on the same answer
# removes nothing the first one stored. The test's server logs each request.
# Usage: sh on_xvfb.sh sh zubo_ad_active.sh <path of zubo>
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

site_address
printf 'active page\n' >"$tmp/site/on.png"
printf 'kept page\n' >"$tmp/site/p.png"
printf '0\r\n%s/update.html\r\npopup 400 300 | on.png | 1 1\r\npopup 400 300 | p.png | 1 0\r\n' "$site" \
    >"$tmp/site/online.txt"
serve_site

stored() { grep -q "AdFile: p.png" "$log"; }
for run in first second; do
    log="$tmp/log-$run"
    : >"$tmp/served"
    zubo_start -testlog
    what="p.png stored in the $run run"
    await stored
    zubo_close
    ! grep -q "^GET on.png" "$tmp/served" || fail "the $run run fetched the file of the popup the list does not keep"
    ! grep -q "AdFile removed" "$log" || fail "the $run run removed a file: $(grep "AdFile removed" "$log")"
    [ -s "$tmp/user/ads/p.png" ] || fail "the file of the popup kept is gone after the $run run"
done
echo "PASS: the active popup's file was never fetched, and the second start removed nothing"
