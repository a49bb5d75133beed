#!/bin/sh
# Runs a command on a virtual X server of its own. The server picks a free
# display number itself and tells it through a pipe (-displayfd), so that any
# number of these runs can start at the same moment; xvfb-run -a guesses a
# number first and two runs started together can pick the same one.
# Usage: sh on_xvfb.sh COMMAND [ARGS...]
set -u
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dir/display" 2>"$dir/server.log" &
server=$!
read -r number <"$dir/display" || number=""
if [ -z "$number" ]; then
    echo "FAIL: the virtual X server did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
