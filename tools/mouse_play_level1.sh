#!/usr/bin/env bash
# Plays the first level in a real window with the mouse, as a person would, through the X server's own
# pointer (xdotool), and records the run: tap to start; hold, so the hero rolls into the hint and waits;
# lift to throw at the gunman ahead; press again, drag a little to the right toward the second one and
# lift at once (a rolling hero throws further); if a gunman still stands, hold a moment and throw again.
#   tools/mouse_play_level1.sh [RECORDING]   (default tests/data/recordings/level1-mouse.rec)
# Needs xdotool, and Xvfb when there is no display (it then runs itself under xvfb-run). Prints the game's
# state changes and the wall-clock seconds from the start tap to the end of the level.
set -euo pipefail
cd "$(dirname "$0")/.."
recording=$(realpath -m "${1:-tests/data/recordings/level1-mouse.rec}")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$recording"
fi
program=build/release/app/rollbomb
[ -x "$program" ] || program=build/debug/app/rollbomb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --level Level1 --data-dir "$work" --record "$recording" > "$work/log.txt" 2>&1 &
game=$!
for _ in $(seq 1 40); do
    window=$(xdotool search --name "Rollbomb" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.25
done
[ -n "$window" ] || { echo "no game window" >&2; kill $game; exit 1; }
sleep 1.5 # the level loads
eval "$(xdotool getwindowgeometry --shell "$window")"
x=$((X + WIDTH / 2))
y=$((Y + HEIGHT * 2 / 3))
ended() { grep -q "GameStateChanged Level" "$work/log.txt"; }

start=$(date +%s.%N)
xdotool mousemove $x $y; sleep 0.4
xdotool click 1; sleep 0.5                      # tap to play
xdotool mousedown 1; sleep 1.3                  # hold: it rolls into the hint and waits
xdotool mouseup 1; sleep 0.6                    # lift: the first bomb
xdotool mousedown 1                             # press again and drag a little right
for i in 1 2 3 4 5; do xdotool mousemove $((x + i * 5)) $y; sleep 0.03; done
sleep 0.1
xdotool mouseup 1; sleep 1.0                    # lift: the second bomb
for _ in 1 2 3; do
    ended && break
    xdotool mousedown 1; sleep 0.7; xdotool mouseup 1; sleep 1.0
done
for _ in $(seq 1 40); do ended && break; sleep 0.25; done
finish=$(date +%s.%N)
sleep 1.5 # the end screen
kill $game 2>/dev/null || true
wait $game 2>/dev/null || true
grep -E "GameStateChanged|state hash|recorded" "$work/log.txt"
echo "wall seconds from the start tap to the end: $(echo "$finish - $start" | bc)"
