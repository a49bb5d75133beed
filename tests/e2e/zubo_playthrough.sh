#!/bin/sh
# A play-through of the adventure's first stage, recorded as a demo and
# played back.
# The recorded run: a new player signs the certificate, which starts the
# adventure, and passes the first level's introduction; the computer then plays
# (the developer keys' autoplay, at full speed) with sound on SDL's dummy
# driver, and the script clicks what a player would: the board when a cleared
# level waits for a click, "Next Level" or "Retry Level" at each end-of-level
# dialog, "Next Stage" at the stage's end and "Continue" on the story page that
# introduces the next stage, until the second stage's first level starts. With
# "-testlog" the program logs each dialog or screen once it has come to rest,
# with its buttons' places, so the clicks land on the buttons wherever they
# are (a dialog that slides in is clicked where it stops); and it logs every
# level's start and result.
# The playback: the demo of that run, played from a new player's folders at
# full speed (its fast-forward key) without other input, must end by itself,
# cleanly, with the same levels and the same results (scores, totals, shots
# and physics steps) in its log.
# The run fails when a stop is not reached, the program ends or logs an error,
# or does not close cleanly. The board is shot along the way into the artifact
# folder.
# Usage: sh on_xvfb.sh sh zubo_playthrough.sh <path of zubo> <artifact folder>
set -u
zubo=$1
artifacts=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/zubo_run.sh"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/config" "$artifacts"
demo="$tmp/playthrough.dmo"

# The reports of dialogs and screens at rest in the log ("Dialog 10 "Level
# Complete!" at rest at 180,55 440x521", "Screen at rest at 0,0 800x600"),
# each followed by its buttons ("Button 1001 "Next Level" of dialog 10 at
# 404,510 181x40").
at_rest='\(Dialog [0-9]* ".*"\|Screen\) at rest at'
seen=0
# A cleared level waits for a click on the board before its dialog comes.
waiting="Level over: waiting for a click to continue"
waits=0
# Waits for the report after the last one taken and sets report to it with its
# button lines; or, when a level waits for a click, to "waiting".
next_report() {
    await report_came
}
report_came() {
    if [ "$(grep -c "$waiting" "$tmp/log")" -gt "$waits" ]; then
        waits=$((waits + 1))
        report=waiting
        return 0
    fi
    count=$(grep -c "$at_rest" "$tmp/log")
    [ "$count" -gt "$seen" ] || return 1
    seen=$((seen + 1))
    report=$(awk -v n="$seen" '
        /(Dialog [0-9]* ".*"|Screen) at rest at/ { if (++k == n) { on = 1; print; next } }
        on && /Button [0-9]* ".*" of / { print; next }
        on { exit }' "$tmp/log")
}
# Clicks the middle of the report's button labelled $1; false when it has none.
press() {
    set -- $(echo "$report" |
        sed -n "s/.*Button [0-9]* \"$1\" of [a-z0-9 ]* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/p" |
        head -n 1)
    [ $# -eq 4 ] || return 1
    click $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
# Waits for the next report that has a button labelled $1 and clicks it.
press_next() {
    next_report
    until press "$1"; do next_report; done
}

# The recorded run.
zubo_start -record "-demofile=$demo" -testlog
next_report            # the loading screen, once its Play button is there
keys ctrl+alt+d        # developer keys on: F11 shoots, Ctrl+P plays
press '' || fail "the loading screen has no button: $report"
next_report            # no player yet: the certificate
case "$report" in *'"NEW USER"'*) ;; *) fail "no certificate: $report" ;; esac
zubo_shoot p1_certificate
keys T e s t e r
keys Return            # the seal: a new player's adventure starts at once
press_next OK          # the first level's introduction
[ -s "$tmp/user/userdata/users.dat" ] || fail "the new player was not saved"
zubo_shoot p4_first_level
keys ctrl+p            # the computer plays
levels=0
while :; do
    next_report
    if [ "$report" = waiting ]; then
        click 400 300
    elif press "Next Level" || press "Retry Level"; then
        levels=$((levels + 1))
        [ "$levels" -le 1 ] && zubo_shoot p5_end_of_level
        [ "$levels" -le 40 ] || fail "the computer did not finish the stage in 40 levels"
    elif press "Next Stage"; then
        break
    else
        press OK || :  # a level's introduction
    fi
done
press_next Continue    # the story page that introduces the next stage
zubo_shoot p6_next_stage_story
next_report
grep -q "Level started: .*" "$tmp/log" || fail "no level started"
zubo_shoot p7_second_stage
grep -i "error\|assert\|fault" "$tmp/log" && fail "the program logged an error"
zubo_close
[ -s "$demo" ] || fail "no demo was written"
grep "Level over:\|Level started:" "$tmp/log" >"$tmp/recorded"

# The playback, from a new player's folders as the recording began.
mv "$tmp/log" "$tmp/log.recorded"
mv "$tmp/user" "$tmp/user.recorded"
rm -rf "$tmp/config" && mkdir -p "$tmp/config"
zubo_start -play "-demofile=$demo" -testlog
keys m                 # the playback's fast-forward to the end
# The playback ends by itself: its end is what the wait waits for, not a failure.
player=$pid
pid=""
playback_over() { ! kill -0 "$player" 2>/dev/null || grep -q "Demo playback stopped" "$tmp/log"; }
what="the playback to end"
await playback_over
pid=$player
grep -q "Demo playback stopped" "$tmp/log" && fail "the playback went astray"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the playback ended with exit code $rc"
grep -i "error\|assert\|fault\|Demo playback stopped" "$tmp/log" && fail "the playback logged an error"
grep "Level over:\|Level started:" "$tmp/log" >"$tmp/played"
if ! cmp -s "$tmp/recorded" "$tmp/played"; then
    diff "$tmp/recorded" "$tmp/played"
    fail "the playback's levels and results differ from the recorded run's"
fi
echo "PASS: the computer played the adventure's first stage, $levels levels; the demo replays to the same results:"
cat "$tmp/recorded"
