#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the program (default: a 10-second headless run).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh release
cmake --build --preset release --target rollbomb
if [ $# -eq 0 ]; then
    set -- --headless --frames 600
fi
exec ./build/release/app/rollbomb "$@"
