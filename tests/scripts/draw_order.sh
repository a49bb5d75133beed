#!/bin/sh
# scripts/check-draw-order names every call of the fixture that draws in two of its arguments (the
# lines marked "bad") and no other, and fails on them.
# Usage: sh draw_order.sh <source folder>
set -u
src=$1
fixture="$(dirname "$0")/draw_order_fixture.cc"
fail() { echo "FAIL: $*"; exit 1; }
out=$(python3 "$src/scripts/check-draw-order" "$fixture" 2>&1) && fail "the check passed the fixture: $out"
named=$(echo "$out" | sed -n 's/^[^:]*:\([0-9]*\): .*/\1/p' | sort -n | tr '\n' ' ')
marked=$(grep -n '// bad' "$fixture" | cut -d: -f1 | sort -n | tr '\n' ' ')
[ "$named" = "$marked" ] || fail "the check named lines $named; the fixture marks $marked. It said:
$out"
echo "the check named the fixture's lines $named"
