#!/bin/sh
# The advertisement folder against a server that names more than it may hold: the real program
# reads an answer whose advertisements name 24 files of 2 MB each, stores them until the folder
# would pass its 32 MB, refuses the rest with a line of the log each, and removes the file of an
# earlier answer that this one no longer names.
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

# The site: two popup advertisements of twelve files each, 2,000,000 bytes a file; no update.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
site="http://127.0.0.1:$port"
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
open(os.path.join(site, "online.txt"), "w").write("\r\n".join(lines) + "\r\n")
PY
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tmp/site" >"$tmp/server.log" 2>&1 &
server=$!
await_server() { python3 -c "import urllib.request; urllib.request.urlopen('$site/online.txt')" 2>/dev/null; }
pid=$server
what="the test server to answer"
await await_server

# A file of an earlier answer, and the server host.
printf 'old picture\n' >"$tmp/user/ads/spring.png"
printf '[SOFTWARE\\Ombrix\\Zubo]\nServerHost=sz:127.0.0.1:%s\n' "$port" >>"$tmp/config/LocalMachine.settings"

zubo_start -testlog
# Every file named is reported, stored or refused.
reported() { [ "$(grep -c "AdFile: big" "$tmp/log")" -ge 24 ]; }
what="the 24 files named reported, stored or refused"
await reported
zubo_close

[ ! -e "$tmp/user/ads/spring.png" ] || fail "the file no answer names was kept"
grep -q "AdFile removed: spring.png" "$tmp/log" || fail "the removal was not reported"
bytes=$(find "$tmp/user/ads" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
[ "$bytes" -le $((32 * 1024 * 1024)) ] || fail "the advertisement folder holds $bytes bytes"
stored=$(find "$tmp/user/ads" -type f -name 'big*' | wc -l)
[ "$stored" -eq 16 ] || fail "$stored files stored, not the 16 that fit"
refused=$(grep -c "Error on AdFile: big[0-9_]*\.png (the advertisement folder would pass 32 MB)" "$tmp/log")
[ "$refused" -eq 8 ] || fail "$refused files refused, not 8"
echo "PASS: the folder kept under 32 MB ($bytes bytes in $stored files), $refused refused, the old file removed"
