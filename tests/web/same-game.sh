#!/usr/bin/env bash
# The desktop and the browser builds compute the same game: replays recordings in both and compares the
# state hashes they end on; when they differ, names the first object or data asset whose hash parts them
# (ROLLBOMB_STATE_PARTS, see docs/replay.md).
#
#   tests/web/same-game.sh NATIVE_PROGRAM NODE_PROGRAM [RECORDING...]
#
# NATIVE_PROGRAM is the desktop build's rollbomb (build/debug/app/rollbomb), NODE_PROGRAM the browser
# build's program for node (build/web/app/rollbomb.js, made by tools/web.sh --build-only). Without
# recordings, every committed one in tests/data/recordings/ is replayed. Exits 0 when all agree, 1 when
# one differs or a run fails, 2 on bad arguments.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

if [ $# -lt 2 ]; then
    echo "same-game: usage: $0 NATIVE_PROGRAM NODE_PROGRAM [RECORDING...]" >&2
    exit 2
fi
native=$1
web=$2
shift 2
recordings=("$@")
if [ ${#recordings[@]} -eq 0 ]; then
    recordings=("$root"/tests/data/recordings/*.rec)
fi
for program in "$native" "$web"; do
    if [ ! -f "$program" ]; then
        echo "same-game: no program at $program" >&2
        exit 2
    fi
done
if ! command -v node >/dev/null; then
    echo "same-game: node is not installed (tools/web.sh installs it)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one build on one recording in a fresh data folder; prints "<hash> after <N> frames".
replay() {
    local name=$1
    shift
    rm -rf "$work/$name-data" "$work/$name.parts"
    mkdir -p "$work/$name-data"
    ROLLBOMB_STATE_PARTS="$work/$name.parts" "$@" --headless --replay "$recording" \
        --data-dir "$work/$name-data" --assets-dir "$root/assets" >"$work/$name.log" 2>&1
    local rc=$?
    local ended
    ended=$(sed -n 's/^Rollbomb: state hash \([0-9a-f]* after [0-9]* frames\)$/\1/p' "$work/$name.log" | tail -n1)
    if [ $rc -ne 0 ] || [ -z "$ended" ]; then
        echo "same-game: the $name build's replay of $recording failed (exit $rc):" >&2
        tail -n 20 "$work/$name.log" >&2
        return 1
    fi
    echo "$ended"
}

failed=0
for recording in "${recordings[@]}"; do
    if [ ! -f "$recording" ]; then
        echo "same-game: no recording at $recording" >&2
        exit 2
    fi
    desktop=$(replay desktop "$native") || { failed=1; continue; }
    browser=$(replay browser node --no-experimental-fetch "$web") || { failed=1; continue; }
    if [ "$desktop" == "$browser" ]; then
        echo "same-game: $(basename "$recording"): state hash $desktop in both builds"
        continue
    fi
    failed=1
    echo "same-game: $(basename "$recording"): the builds part: desktop $desktop, browser $browser" >&2
    first=$(cmp "$work/desktop.parts" "$work/browser.parts" 2>/dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p')
    if [ -n "$first" ]; then
        echo "same-game: first differing state part (line $first, hash and object):" >&2
        echo "  desktop: $(sed -n "${first}p" "$work/desktop.parts")" >&2
        echo "  browser: $(sed -n "${first}p" "$work/browser.parts")" >&2
    else
        echo "same-game: the state parts are the same; the hashes differ in how they are summed" >&2
    fi
done
exit $failed
