#!/bin/sh
# Installs the build into an empty prefix with `cmake --install` (which copies what the build
# made and compiles nothing), checks what was installed, makes the prefix read-only and plays the
# installed game from there with the build folder out of reach (zubo_installed_play.sh).
#
# Checked: the two programs in games/, the content in share/games/zubo and no "data" folder
# beside the programs, the desktop entry (desktop-file-validate) starting the installed program,
# the metainfo (appstreamcli validate), the icon in each size, the manual pages and the
# copyright file. The play runs in a mount namespace of its own: the prefix is mounted
# read-only there, which holds for root too, and an empty folder covers the build folder.
# Usage: sh on_xvfb.sh sh zubo_installed.sh <build folder>
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for file in games/zubo games/ZuboSaver.scr share/games/zubo/properties/resources.xml \
    share/games/zubo/levels/_base.dat share/man/man6/zubo.6.gz share/man/man6/ZuboSaver.scr.6.gz \
    share/doc/zubo/copyright share/doc/zubo/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done
[ ! -e "$prefix/games/data" ] || fail "a content folder was installed beside the programs"
for size in 16 22 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/zubo.png" ] || fail "no icon of ${size}x${size}"
done
entry="$prefix/share/applications/com.ombrix.zubo.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not pass desktop-file-validate"
grep -qxF "Exec=\"$prefix/games/zubo\"" "$entry" || fail "the desktop entry does not start the installed program"
appstreamcli validate --no-net "$prefix/share/metainfo/com.ombrix.zubo.metainfo.xml" ||
    fail "the metainfo does not pass appstreamcli validate"
echo "the installation is complete"

chmod -R a-w "$prefix"
# Root makes the namespace itself; anyone else as the root of a user namespace of their own.
as=""
[ "$(id -u)" -eq 0 ] || as="--map-root-user"
unshare $as --mount sh -c '
    mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && mount -t tmpfs -o size=1m none "$2" &&
    sh "$3/zubo_installed_play.sh" "$1/games/zubo"' _ "$prefix" "$build" "$here"
