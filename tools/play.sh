#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the program. With a display (DISPLAY or
# WAYLAND_DISPLAY set) the game opens its window; without one it runs headless for 10 seconds.
# --headless always runs without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh release
cmake --build --preset release --target rollbomb
headless=0
for a in "$@"; do
    if [ "$a" = "--headless" ] || [ "$a" = "--script" ]; then
        headless=1
    fi
done
if [ $headless -eq 0 ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo "play: opening the game's window on ${WAYLAND_DISPLAY:-$DISPLAY}"
    else
        echo "play: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"
        set -- --headless "$@"
        case " $* " in *" --frames "*) ;; *) set -- "$@" --frames 600 ;; esac
    fi
fi
exec ./build/release/app/rollbomb "$@"
