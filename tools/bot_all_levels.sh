#!/usr/bin/env bash
# Plays every shipped level (assets/build.json's Level scenes) with the autoplay bot, headless, each in a
# fresh data folder, and prints whether the bot won or lost it and after how much game time.
#   tools/bot_all_levels.sh [--preset release|debug] [--seconds S] [--need N] [--seed N]
#     --preset   the build to run (default: release if it is built, else debug)
#     --seconds  longest play per level, in game seconds (default 180); a level still running then is
#                reported "unfinished"
#     --need     exit with 1 when fewer levels than this are won (default 0: never)
#     --seed     the run's random seed (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=""
seconds=180
need=0
seed=1
while [ $# -gt 0 ]; do
    case "$1" in
    --preset) preset="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --need) need="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "usage: $0 [--preset release|debug] [--seconds S] [--need N] [--seed N]" >&2; exit 2 ;;
    esac
done
if [ -z "$preset" ]; then
    preset=release
    [ -x "build/release/app/rollbomb" ] || preset=debug
fi
program="build/$preset/app/rollbomb"
if [ ! -x "$program" ]; then
    echo "no $program: build it first (cmake --build --preset $preset)" >&2
    exit 2
fi

frames=$((seconds * 60))
levels=$(grep -o '"scenes/Level[0-9]*\.json"' assets/build.json | sed 's#"scenes/##; s#\.json"##')
won=0
total=0
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for level in $levels; do
    total=$((total + 1))
    rm -rf "${data:?}"/*
    line=$("$program" --headless --autoplay --level "$level" --frames "$frames" --seed "$seed" \
        --data-dir "$data" 2>&1 | grep '^Bot: ' | tail -n 1 || true)
    [ -n "$line" ] || line="Bot: $level gave no result (the program failed; run it by hand to see why)"
    case "$line" in
    *" won after "*) won=$((won + 1)) ;;
    esac
    echo "${line#Bot: }"
done
echo "won $won of $total"
if [ "$won" -lt "$need" ]; then
    exit 1
fi
