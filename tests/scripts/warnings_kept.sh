#!/bin/sh
# The compiler's warnings are kept beside each object (cmake/keep-warnings), also when the compiler
# cache serves the object, and scripts/check-warnings fails on them after a build: the compile
# lines hold no -Werror, so scripts/play and scripts/test share one build.
# Usage: sh warnings_kept.sh <source folder>
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
launcher="$src/cmake/keep-warnings"
# compile NAME COMPILER [LAUNCHER]: NAME.c to NAME.c.o through keep-warnings (and the launcher).
# shellcheck disable=SC2086
compile() { "$launcher" ${3:-} $2 -Wall -Wextra -c "$1.c" -o "$1.c.o" 2>/dev/null; }
# shellcheck disable=SC2016
db() { printf '[%s]\n' "$(for f in "$@"; do printf '{"directory": "%s", "command": "cc -Wall -c %s.c -o %s.c.o", "file": "%s.c"},' "$work" "$f" "$f" "$f"; done | sed 's/,$//')"; }
mkdir build

# Both trees' compilers: g++'s (cc) and the sanitizer tree's clang, each with a warning of its own
# kind (clang's of an override not marked so, which g++ does not give) and the same source mended.
while IFS='|' read -r compiler word warns clean; do
    printf '%s\n' "$warns" >warns.c
    printf '%s\n' "$clean" >clean.c
    rm -f ./*.o ./*.warnings
    compile warns "$compiler" || fail "$compiler: a compile with a warning failed"
    compile clean "$compiler" || fail "$compiler: a clean compile failed"
    [ -s warns.c.o.warnings ] && grep -q "$word" warns.c.o.warnings || fail "$compiler: no warnings kept beside warns.c.o"
    [ ! -e clean.c.o.warnings ] || fail "$compiler: a clean object has a warnings file"
    db clean >build/compile_commands.json
    "$src/scripts/check-warnings" build >/dev/null 2>&1 || fail "$compiler: check-warnings failed a build without warnings"
    db clean warns >build/compile_commands.json
    out=$("$src/scripts/check-warnings" build 2>&1) && fail "$compiler: check-warnings passed a build with a warning"
    echo "$out" | grep -q "$word" || fail "$compiler: check-warnings did not show the warning: $out"
done <<'CASES'
cc|unused|int f(int a) { int unused; return a; }|int f(int a) { return a; }
clang -x c++|override|struct A { virtual void f(); virtual void g(); }; struct B : A { void f() override; void g(); };|struct A { virtual void f(); virtual void g(); }; struct B : A { void f() override; void g() override; };
CASES
# An object whose source is gone from the build does not count.
db clean >build/compile_commands.json
"$src/scripts/check-warnings" build >/dev/null 2>&1 || fail "check-warnings counted an object no longer built"

# The same object from the compiler cache keeps its warnings too; mended, they go.
if command -v ccache >/dev/null; then
  export CCACHE_DIR="$work/cache"
  printf 'int f(int a) { int unused; return a; }\n' >warns.c
  rm -f warns.c.o warns.c.o.warnings
  compile warns cc ccache && compile warns cc ccache || fail "compiles through ccache failed"
  [ "$(CCACHE_DIR="$work/cache" ccache --print-stats | awk '$1 == "direct_cache_hit" { print $2 }')" = 1 ] ||
    fail "the second compile was not a cache hit"
  grep -q unused warns.c.o.warnings || fail "no warnings kept for an object from the cache"
  printf 'int f(int a) { return a; }\n' >warns.c
  compile warns cc ccache || fail "the mended compile failed"
  [ ! -e warns.c.o.warnings ] || fail "the mended object keeps its old warnings"
fi
echo "PASS: warnings kept beside their objects and checked after the build"
