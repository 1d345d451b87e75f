#!/usr/bin/env bash
# Installs what is needed, builds, and starts the organizer in its data directory
# (DKWARD_HOME, by default ~/deskward). The data files are made there at the first start.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/.ci/install-deps"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)"
exec "$here/build/dkward" --home "$@"
