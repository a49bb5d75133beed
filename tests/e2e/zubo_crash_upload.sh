#!/bin/sh
# The crash report mode in a window, as the crash handler starts it, with a
# report host that refuses the upload: the report window wraps its long lines
# and has its scroll bar; Send Report and Continue start the upload; the
# "Connection Failed" question ends the mode on Cancel; on Retry the next try
# comes after a wait, and a request to end the program (SIGTERM) ends the
# mode at its next question. With a host that takes the upload and never
# answers, Abort ends it. The report window's picture is kept in the artifact
# folder.
# Usage: sh on_xvfb.sh sh zubo_crash_upload.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
server=""
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
mkdir -p "$tmp/user" "$artifacts"

long=$(printf 'frame%.0s' $(seq 1 40))
{
    printf 'Exception: Access Violation (code 0xc0000005) at address 00005555DEADBEEF in thread 1F2E\r\n'
    printf 'Module: zubo\r\nLogical Address: 0002:0000EF67\r\n\r\nCall stack:\r\n'
    printf '%s\r\n' "$long"
    for i in $(seq 1 60); do printf '00005555DEAD%04d 0002:0000%04d zubo Caller%d+0x1c\r\n' "$i" "$i" "$i"; done
} >"$tmp/user/crash.txt"

# A port that nothing listens on: the upload is refused at once.
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Starts the report mode for host $1; sets pid.
report_mode() {
    "$zubo" -crashreport "$tmp/user/crash.txt" "" "$1" 1 1 "An unexpected error has occured!" \
        "Please help out." "Failed to connect to server." Zubo 0.1.0 >>"$tmp/log" 2>&1 &
    pid=$!
}
# Waits for the report mode to end (however slow the machine) with exit code 0;
# one that never ends meets the test's own time limit.
ended() {
    await_end "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc $1"
}
# From the report window to the upload: Send Report, then Continue.
send() {
    wait_for_window "Fatal Error!" 400x300
    click 102 280      # Send Report
    wait_for_window "Error Details" 400x300
    click 102 280      # Continue
}

report_mode "127.0.0.1:$refused"
wait_for_window "Fatal Error!" 400x300
python3 "$here/x11_window.py" save "$window" "$artifacts/report_window.png" || fail "no picture of the report window"
click 384 252          # the scroll bar's down arrow
send
wait_for_window "Connection Failed" 320x120
click 238 100          # Cancel
ended "on Cancel"

report_mode "127.0.0.1:$refused"
send
wait_for_window "Connection Failed" 320x120
first=$window
retried=$(date +%s%N)
click 82 100           # Retry
# The question goes, and is asked again in a window of its own only after the wait (two
# seconds): the new window is waited for, not the moment between the two, which a busy
# machine can let pass unseen; a slow machine only makes the gap longer.
asked_again() {
    window=$(find_window "Connection Failed" 320x120)
    [ -n "$window" ] && [ "$window" != "$first" ]
}
what="the question \"Connection Failed\" asked again"
await asked_again
gap=$((($(date +%s%N) - retried) / 1000000))
[ "$gap" -ge 2000 ] || fail "Retry asked again after $gap ms, without a wait"
kill -TERM "$pid"
ended "on SIGTERM"

# A host that takes the connection and never answers; it notes each connection it holds.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(4)
print(s.getsockname()[1], flush=True)
held = []
while True:
    s.settimeout(0.5)
    try:
        held.append(s.accept()[0])
        open(sys.argv[1], "a").write("held\n")
    except OSError:
        pass
' "$tmp/held" >"$tmp/port" &
server=$!
pid=$server
what="the host's port"
await test -s "$tmp/port"
report_mode "127.0.0.1:$(cat "$tmp/port")"
send
wait_for_window "Submitting Report" 240x64
what="the upload's connection, held by the host"
await test -s "$tmp/held"
click 120 47           # Abort
ended "on Abort"
echo "PASS: the report mode ended on Cancel, on SIGTERM after a waited retry, and on Abort"
