#!/bin/sh
# The advertisement downloads' table: every shape of build/bench/ad_downloads (a server of 4,096
# files on the loopback, see AdDownloads.cpp) for STARTS starts of SECONDS each, one process a
# shape, all at once and niced, so that each shape's files kept stand beside the good server's of
# the same run. Prints the table's header and a row a shape, in this order.
# Usage: bench/ad_downloads.sh SECONDS [STARTS] [PROGRAM]
set -eu
seconds=$1
starts=${2:-2}
program=${3:-build/bench/ad_downloads}
shapes="good first40-404 random-404 random-dropped random-cut first4-cut every50-404 cut-2mb nolength-3mb
404-length 404-nolength endless drip"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for shape in $shapes; do
    nice "$program" "$shape" "$seconds" "$starts" >"$tmp/$shape" &
done
wait
head="| shape | start |"
rule="| --- | --- |"
n=1
while [ "$n" -le "$starts" ]; do
    head="$head $n: asked | kept | bytes taken in | first skipped | good never asked |"
    rule="$rule --- | --- | --- | --- | --- |"
    n=$((n + 1))
done
echo "$head"
echo "$rule"
for shape in $shapes; do cat "$tmp/$shape"; done
