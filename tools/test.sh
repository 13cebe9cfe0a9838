#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the debug build (warnings are errors, formatting is
# checked), then the same suite under the address and undefined-behaviour sanitizers, then each fuzz
# harness for 30 seconds (tools/fuzz.sh; a longer run is ./tools/fuzz.sh SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh debug asan
for preset in debug asan; do
    echo "== $preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
./tools/fuzz.sh 30
