#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/.ci/install-deps" --test
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDK_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$here/build" -j"$(nproc)"
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)"
