#!/bin/sh
# scripts/check-draw-order names every place of the fixture where two draws meet in operands of
# the compiler's order (the lines marked "bad", in any of its files) and no other, and fails on them.
# Usage: sh draw_order.sh <source folder>
set -u
src=$1
here="$(cd "$(dirname "$0")" && pwd)"
files="$here/draw_order_fixture.cc $here/draw_order/Draws.cc $here/draw_order/LogicPowers.cc"
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck disable=SC2086
out=$("$src/scripts/check-draw-order" --build "$here/no-build" --jobs 3 $files 2>&1) &&
  fail "the check passed the fixture: $out"
named=$(echo "$out" | sed -n 's/^\([^:]*\):\([0-9]*\): .*/\1:\2/p' | sed 's,.*/,,' | sort | tr '\n' ' ')
marked=$(cd "$here" && grep -n '// bad' draw_order_fixture.cc draw_order/*.h draw_order/*.cc |
  cut -d: -f1,2 | sed 's,.*/,,' | sort | tr '\n' ' ')
[ "$named" = "$marked" ] || fail "the check named $named; the fixture marks $marked. It said:
$out"
echo "the check named the fixture's lines $named"
