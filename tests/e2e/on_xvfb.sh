#!/bin/sh
# Runs a command on a virtual X server of its own. The server picks a free
# display number itself and tells it through a pipe (-displayfd), so that any
# number of these runs can start at the same moment; xvfb-run -a guesses a
# number first and two runs started together can pick the same one. The
# command starts only once a client has reached the server; a server that
# takes no client within 30 s (a generous wait, even on a busy machine) is
# replaced by a new one, up to three times. The server
# never resets: by default it resets whenever its last client leaves, and a
# program starting during that reset finds no display (a run that starts the
# game twice, or after a probe such as the one below, hit it now and then).
# Nor does it repeat keys: the runs press and release each key, and on a busy
# machine the release can come late enough for the server to type the key
# again (a list's selection went three lines past the one asked for).
# ZUBO_XVFB_ARGS adds options of the server's own (for example
# "-extension MIT-SHM" for a server without shared memory); ZUBO_XVFB_SCREEN
# sets the screen's size (1280x1024 by default).
# Usage: sh on_xvfb.sh COMMAND [ARGS...]
set -u
dir=$(mktemp -d)
server=""
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
number=""
for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 "${ZUBO_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset -r ${ZUBO_XVFB_ARGS:-} \
        3>"$dir/display" 2>"$dir/server.log" &
    server=$!
    # A server that names no display within a minute counts as one that did not start.
    number=$(timeout 60 head -n 1 "$dir/display" 2>/dev/null)
    if [ -n "$number" ]; then
        for i in $(seq 1 300); do
            xwininfo -root -display ":$number" >/dev/null 2>&1 && break 2
            sleep 0.1
        done
        echo "the virtual X server :$number took no client; starting another" >&2
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    number=""
done
if [ -z "$number" ]; then
    echo "FAIL: the virtual X server did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
