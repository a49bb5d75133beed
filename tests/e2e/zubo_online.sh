#!/bin/sh
# The online service against a web server of the test's own on this machine:
# with the server host set, the real program asks for "online.txt", reads it,
# downloads the advertisements' files into the player's "ads" folder and, the
# update check being due, asks "New Version"; Yes opens the update page (a
# stand-in browser notes the address) and ends the program, which keeps the
# advertisement list. Runs ended at the window's close button (and one ended
# before its page was seen opened) open the new popup advertisement at its
# web address one run in two (the framework's random numbers); it must have
# opened within a few runs.
# Usage: sh on_xvfb.sh sh zubo_online.sh <path of zubo>
set -u
zubo=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software
mkdir -p "$tmp/config" "$tmp/site" "$tmp/bin"
zubo_one_player

# The stand-in browser: notes each address it is asked to open.
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$tmp/opened" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
export PATH="$tmp/bin:$PATH"
opened() { grep -qx "$1" "$tmp/opened" 2>/dev/null; }

# The site: the answer and the advertisements' files (a page and a picture of the game's own).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
site="http://127.0.0.1:$port"
printf '<html><body>Play more</body></html>\n' >"$tmp/site/spring.html"
cp "$(dirname "$zubo")/data/images/levels/bumper.png" "$tmp/site/spring.png" ||
    fail "no picture of the game's for the advertisement"
printf '1\r\n%s/update.html\r\n\r\npopup 400 300 | spring.html spring.png | 1 0\r\nmore Zubo Meadow | spring.png | 0 0\r\n' \
    "$site" >"$tmp/site/online.txt"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tmp/site" >"$tmp/server.log" 2>&1 &
server=$!
await_server() { python3 -c "import urllib.request; urllib.request.urlopen('$site/online.txt')" 2>/dev/null; }
pid=$server
what="the test server to answer"
await await_server

# The server host, and an update check last done long ago.
printf '[SOFTWARE\\Ombrix\\Zubo]\nServerHost=sz:127.0.0.1:%s\nLastVerCheckQueryTime=dword:1\n' "$port" \
    >>"$tmp/config/LocalMachine.settings"

zubo_start -testlog
await test -s "$tmp/user/ads/spring.png"
await test -s "$tmp/user/ads/spring.html"
cmp -s "$tmp/site/spring.png" "$tmp/user/ads/spring.png" || fail "the picture came changed"
await_dialog "New Version"
press_reported Yes
await_end
wait "$pid" || fail "exit code $? after the update page opened"
opened "$site/update.html" || fail "the update page was not opened"
# The page was not seen opened before the run ended: the exit advertisement may have come too
# (then the popup is no longer new).
grep -q "^popup 400 300 | spring.html spring.png | [01] 0 " "$tmp/user/adlist.txt" || fail "the advertisement list was not kept"

# The update check is recorded: no question now. The popup opens at the end of one run in two.
runs=0
until opened "$site/spring.html"; do
    runs=$((runs + 1))
    [ "$runs" -le 12 ] || fail "the popup advertisement never opened"
    zubo_start -testlog
    zubo_loaded
    [ "$(rested "New Version")" -eq 0 ] || fail "the update question came again"
    zubo_close
done
echo "PASS: the answer was read, its files downloaded, the update page and the popup opened"
