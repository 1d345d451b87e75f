#!/usr/bin/env bash
# The README's test command run by an ordinary user, as a new user runs it: a
# user of its own (made when missing), a copy of the tree in its home, and
# ./test.sh there. The packages are installed already (by the run as root),
# so the user needs no sudo. Runs as root. Usage: .ci/user-tests.sh [USER]
set -eu
cd "$(dirname "$0")/.."
user=${1:-dktester}
[ "$(id -u)" = 0 ] || { echo "user-tests: run this as root" >&2; exit 1; }
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
tree="$home/deskward-src"
rm -rf "$tree"
runuser -u "$user" -- mkdir -p "$tree"
tar --exclude='./build*' --exclude=./.git -cf - . | runuser -u "$user" -- tar -xf - -C "$tree"
runuser -u "$user" -- bash -c 'cd "$1" && ./test.sh' user-tests "$tree"
echo "user-tests: ok"
