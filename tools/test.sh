#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under the address and undefined-behaviour sanitizers
# (warnings are errors, formatting and the generated content are checked, the benchmarks are built),
# then each fuzz harness for 30 seconds (tools/fuzz.sh; a longer run is ./tools/fuzz.sh SECONDS), then
# builds the browser build and runs its tests in headless chromium as a phone (tools/web.sh --test), and
# checks that the two builds replay the committed recordings to the same state (tests/web/same-game.sh).
# The same suite without the sanitizers, for day-to-day work: ./setup.sh debug, then
# cmake --build --preset debug && ctest --preset debug.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh asan
echo "== asan"
cmake --build --preset asan
ctest --preset asan
./tools/fuzz.sh 30
echo "== web"
./tools/web.sh --test
# The desktop and the browser builds compute the same game: each committed recording ends on the same
# state hash in both.
tests/web/same-game.sh build/asan/app/rollbomb build/web/app/rollbomb.js
