#!/bin/sh
# scripts/check-package-install takes Debian 12 from the apt sources of the machine, as they are
# written there: one-line files and deb822 files, with their keyrings; other archives, source
# packages, disabled entries and files apt does not read are left out.
# Usage: sh package_sources.sh <source folder>
set -u
script="$1/scripts/check-package-install"
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
mkdir -p "$top/etc/apt/sources.list.d"
cat >"$top/etc/apt/sources.list" <<'LIST'
# the machine's own mirror
deb http://mirror.example/debian bookworm main contrib # a note
deb-src http://mirror.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/other.gpg] https://apt.example/repo stable main
LIST
cat >"$top/etc/apt/sources.list.d/debian.sources" <<'DEB822'
Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://old.example/debian
Suites: bookworm
Components: main
Enabled: no
DEB822
printf 'Types: deb\nURIs: http://elsewhere.example/debian\nSuites: bookworm\nComponents: main\n' \
  >"$top/etc/apt/sources.list.d/debian.sources.disabled"
cat >"$top/etc/apt/sources.list.d/node.sources" <<'DEB822'
Types: deb
URIs: https://node.example/node_20.x
Suites: nodistro
Components: main
DEB822
expected="deb http://mirror.example/debian bookworm main contrib
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm-updates main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.example/debian-security bookworm-security main"
got=$(bash "$script" --sources "$top") || { echo "FAIL: $script --sources ended with an error"; exit 1; }
if [ "$got" != "$expected" ]; then
  printf 'FAIL: the entries taken from the apt sources were\n%s\nexpected\n%s\n' "$got" "$expected"
  exit 1
fi
# A machine without any Debian 12 entry gets a clear error, not another archive of the script's own.
rm "$top/etc/apt/sources.list" "$top/etc/apt/sources.list.d/debian.sources"
got=$(bash "$script" --sources "$top")
[ -z "$got" ] || { printf 'FAIL: entries from a machine without Debian 12:\n%s\n' "$got"; exit 1; }
grep -q 'deb\.debian\.org' "$script" && { echo "FAIL: $script names an archive host of its own"; exit 1; }
echo "PASS: Debian 12 taken from the machine's apt sources"
