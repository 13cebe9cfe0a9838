#!/usr/bin/env bash
# Whole-process figure: from starting the program to the StartMenu state and on to a clean exit, with a
# fresh data folder each run. The script prints the state once the start menu shows.
#   bench/boot_to_start_menu.sh [build dir, default build/release] [runs, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 5\nprint GameModel.State\nquit\n' >"$work/boot.txt"
best=""
total=0
for i in $(seq "$runs"); do
    rm -rf "$work/data"
    start=$(date +%s%N)
    out=$("$build/app/rollbomb" --script "$work/boot.txt" --data-dir "$work/data")
    end=$(date +%s%N)
    grep -q "GameModel.State = StartMenu" <<<"$out" || { echo "the start menu did not show"; exit 1; }
    ms=$(( (end - start) / 1000000 ))
    total=$((total + ms))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "boot to StartMenu and exit, whole process: best ${best} ms, mean $((total / runs)) ms over ${runs} runs"
