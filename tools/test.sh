#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the debug build (warnings are errors, formatting is
# checked), then the same suite under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh debug asan
for preset in debug asan; do
    echo "== $preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
