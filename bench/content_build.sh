#!/bin/sh
# The whole content build from nothing on two cores: compiles the content and level builders in a
# fresh build folder (no compiler cache) and runs them into an empty folder, each pinned to cores
# 0 and 1.
# The goal is under 30 seconds for the run; the compile is reported beside it.
# Usage: bench/content_build.sh [source folder]
set -eu
src=$(cd "${1:-.}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
now() { date +%s.%N; }
cmake -S "$src" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBO_BUILD_TESTS=OFF \
    -DZUBO_BUILD_BENCH=OFF >/dev/null
t0=$(now)
CCACHE_DISABLE=1 taskset -c 0,1 ninja -C "$tmp/build" -j2 content levels >/dev/null
t1=$(now)
taskset -c 0,1 "$tmp/build/tools/content/content" "$tmp/data" 2>/dev/null
taskset -c 0,1 "$tmp/build/tools/levels/levels" "$tmp/data"
t2=$(now)
files=$(find "$tmp/data" -type f | wc -l)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v n="$files" 'BEGIN {
    printf "content and level builders compiled in %.1f s; content built in %.1f s (%d files); total %.1f s\n",
        b - a, c - b, n, c - a }'
