#!/usr/bin/env bash
# Plays many levels in one headless process and prints its resident memory as it goes, to tell a long
# run that grows from one that levels off. The bot plays each level for --seconds of game time; a level
# still running then is won through the console's "Win level", so the run goes on through the whole
# catalogue (and round its cycling levels) instead of retrying one the bot is slow at; a lost level is
# played again. The next level then loads as the victory screen's button loads it, with an interstitial
# when one is due.
#   tools/soak.sh [--preset release|asan|debug] [--levels N] [--every K] [--seconds S] [--seed N]
#     --preset   the build to run (default release); with asan the leak check runs at the exit and
#                its verdict is printed last
#     --levels   levels to play (default 300)
#     --every    print the resident memory every K levels (default 10), besides after the first
#     --seconds  game seconds the bot plays a level before it is won for it (default 14)
#     --seed     the run's random seed (default 1)
# One line per sample: "levels 100  rss 45512 kB  anonymous 27340 kB (+904 kB since level 1)".
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
levels=300
every=10
seconds=14
seed=1
usage="usage: $0 [--preset release|asan|debug] [--levels N] [--every K] [--seconds S] [--seed N]"
while [ $# -gt 0 ]; do
    case "$1" in
    --preset) preset="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --every) every="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
done
for n in "$levels" "$every"; do
    if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
        echo "$usage (counts are whole numbers from 1)" >&2
        exit 2
    fi
done
program="build/$preset/app/rollbomb"
if [ ! -x "$program" ]; then
    echo "no $program: build it first (cmake --build --preset $preset --target rollbomb)" >&2
    exit 2
fi

work=$(mktemp -d)
pid=""
# The run's data folder is a temporary one, so a run cut short is simply killed.
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# A marker line after each level whose memory is sampled (what it prints does not matter): after the
# first, every K-th and the last.
points=()
{
    echo "autoplay on"
    for ((i = 1; i <= levels; i++)); do
        echo "seconds $seconds"
        echo "command Win level"
        echo "seconds 1"
        echo "call GameController.NextLevel true"
        echo "seconds 3"
        if [ "$i" -eq 1 ] || [ $((i % every)) -eq 0 ] || [ "$i" -eq "$levels" ]; then
            echo "print GameModel.Level"
            points+=("$i")
        fi
    done
    echo "seconds 5" # the last sample is of a level, not of the exit's teardown
} >"$work/soak.txt"

mkfifo "$work/out"
"$program" --script "$work/soak.txt" --data-dir "$work/data" --seed "$seed" >"$work/out" 2>"$work/err" &
pid=$!
# Resident kB, all and anonymous: a leak grows the second; the first also holds the program's and the
# libraries' pages, which the kernel drops and reads again as it needs the memory.
rss() { awk '/^VmRSS:/ { all = $2 } /^RssAnon:/ { anon = $2 } END { print all + 0, anon + 0 }' \
    "/proc/$pid/status" 2>/dev/null || echo 0 0; }

sample=0
first=""
won=0
lost=0
while IFS= read -r line; do
    case "$line" in
    "GameModel.Level = "*)
        # Held still while it is measured, so the figure is of the level that printed the marker.
        kill -STOP "$pid"
        read -r all anon < <(rss)
        kill -CONT "$pid"
        [ -n "$first" ] || first=$anon
        printf 'levels %d  rss %d kB  anonymous %d kB (%+d kB since level 1)\n' "${points[$sample]}" "$all" \
            "$anon" $((anon - first))
        sample=$((sample + 1))
        ;;
    "Bot: "*" won after "*) won=$((won + 1)) ;;
    "Bot: "*" lost after "*) lost=$((lost + 1)) ;;
    esac
done <"$work/out"
status=0
wait "$pid" || status=$?
pid=""
echo "ended levels won $won (the bot's or the console's), lost $lost; exit status $status"
if [ "$preset" = asan ]; then
    if grep -q "LeakSanitizer" "$work/err"; then
        sed -n '/LeakSanitizer/,$p' "$work/err" >&2
        echo "leak check: leaks found (the report is above)"
    else
        echo "leak check: no leaks"
    fi
fi
if [ "$status" -ne 0 ]; then
    tail -n 20 "$work/err" >&2
fi
exit "$status"
