#!/bin/sh
# The whole content build from nothing on two cores: compiles the content and level builders in a
# fresh build folder (no compiler cache) and runs them into an empty folder, each pinned to cores
# 0 and 1 (ZUBO_BUILD_CPUS names two others, for a machine whose first cores are busy); then the
# thumbnail builder, which links the game's libraries (their compile is
# reported apart, as the game needs them anyway), draws the levels' thumbnails.
# The goal is under 30 seconds for the run; the compiles are reported beside it.
# Usage: [ZUBO_BUILD_CPUS=4,5] bench/content_build.sh [source folder]
set -eu
src=$(cd "${1:-.}" && pwd)
cpus=${ZUBO_BUILD_CPUS:-0,1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
now() { date +%s.%N; }
cmake -S "$src" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBO_BUILD_TESTS=OFF \
    -DZUBO_BUILD_BENCH=OFF >/dev/null
t0=$(now)
CCACHE_DISABLE=1 taskset -c "$cpus" ninja -C "$tmp/build" -j2 content levels >/dev/null
t1=$(now)
taskset -c "$cpus" "$tmp/build/tools/content/content" "$tmp/data" 2>/dev/null
taskset -c "$cpus" "$tmp/build/tools/levels/levels" "$tmp/data"
t2=$(now)
CCACHE_DISABLE=1 taskset -c "$cpus" ninja -C "$tmp/build" -j2 thumbnails >/dev/null
t3=$(now)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$tmp/build/tools/thumbnails/thumbnails" \
    "$tmp/data" "$tmp/data/levels/cached_thumbnails" "$tmp/thumbnail-work" >/dev/null
t4=$(now)
files=$(find "$tmp/data" -type f | wc -l)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v e="$t4" -v n="$files" 'BEGIN {
    printf "content and level builders compiled in %.1f s; content built in %.1f s; thumbnail builder compiled in %.1f s, thumbnails drawn in %.1f s (%d files in all); total run %.1f s\n",
        b - a, c - b, d - c, e - d, n, (c - b) + (e - d) }'
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v e="$t4" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    -v prefix="${ZUBO_BUILD_CPUS:+ZUBO_BUILD_CPUS=$ZUBO_BUILD_CPUS }" 'BEGIN {
    printf "| the whole content build from nothing, two cores (content, levels, thumbnails) | `%sbench/content_build.sh` | the builders\047 own compile, without a compiler cache: %.1f s | %.1f s (load %s) | under 30 s |\n",
        prefix, (b - a) + (d - c), (c - b) + (e - d), load }'
