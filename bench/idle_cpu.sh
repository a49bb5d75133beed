#!/bin/sh
# Processor time of the idle program: starts zubo headless (dummy video and
# audio drivers), lets it idle, and reports processor time over wall time.
# The goal is under 2 % of one core.
# Usage: bench/idle_cpu.sh [path of zubo] [seconds]
set -eu
zubo=${1:-build/zubo}
seconds=${2:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ZUBO_USER_DIR="$tmp/user" ZUBO_CONFIG_DIR="$tmp/config" XDG_RUNTIME_DIR="$tmp"
"$zubo" 2>"$tmp/log" &
pid=$!
sleep 0.5 # start-up is not idle time
ticks=$(getconf CLK_TCK)
cpu0=$(awk '{print $14 + $15}' /proc/$pid/stat)
t0=$(date +%s.%N)
sleep "$seconds"
cpu1=$(awk '{print $14 + $15}' /proc/$pid/stat)
t1=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" || true
awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" 'BEGIN {
    cpu = (c1 - c0) / hz; wall = t1 - t0;
    printf "idle zubo: %.3f s processor time over %.3f s wall time = %.2f %% of one core\n",
           cpu, wall, 100 * cpu / wall }'
