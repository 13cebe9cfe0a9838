#!/usr/bin/env bash
# Whole-process figure with the window: under Xvfb with Mesa's software GL, from starting the program to
# its first frame drawn and a clean exit, and its peak memory, with a fresh data folder each run.
#   bench/first_frame_window.sh [build dir, default build/release] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq "$runs"); do
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -v "$build/app/rollbomb" --frames 1 \
        --data-dir "$work/data" >"$work/out.txt" 2>&1
    grep -q "ran 1 frames" "$work/out.txt" || { echo "the first frame was not drawn"; cat "$work/out.txt"; exit 1; }
    wall=$(grep "Elapsed (wall clock)" "$work/out.txt" | awk '{print $NF}')
    peak=$(grep "Maximum resident set size" "$work/out.txt" | awk '{print $NF}')
    echo "run $i: ${wall} (m:ss) wall, peak $((peak / 1024)) MiB"
done
