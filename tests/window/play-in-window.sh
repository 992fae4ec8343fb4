#!/usr/bin/env bash
# Plays the game in a window under Xvfb with xdotool's clicks, recording the input, then replays
# the recording headless and checks that the timeline is the same. Needs xvfb and xdotool.
#     tests/window/play-in-window.sh [build/default/app/knitting]
set -euo pipefail
knitting=$(realpath "${1:-build/default/app/knitting}")
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy

"$knitting" --window --record "$work/played.txt" --settings "$work/window.json" \
    --timeline "$work/window.jsonl" &
game=$!
for _ in $(seq 50); do
    window=$(xdotool search --name Knitting 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "play-in-window: no window appeared" >&2; exit 1; }
# Pixels from the window's top left on its 540x960 screen: the first tap starts the level, then
# the swatches and the open screen.
sleep 1
for xy in "270 500" "200 880" "270 500" "270 880" "270 500" "340 880" "270 500"; do
    xdotool mousemove --window "$window" $xy click 1
    sleep 0.6
done
xdotool key --window "$window" Escape
wait $game

"$knitting" --script "$work/played.txt" --screen 540x960 --settings "$work/replay.json" \
    --timeline "$work/replay.jsonl"
grep -q '"InGameState"' "$work/window.jsonl" || { echo "play-in-window: the level never started" >&2; exit 1; }
# The replay runs a second past the last step, so the window's timeline is where it begins.
if ! head -c "$(stat -c %s "$work/window.jsonl")" "$work/replay.jsonl" | cmp -s - "$work/window.jsonl"; then
    echo "play-in-window: the replay's timeline differs from the window's" >&2
    diff "$work/window.jsonl" "$work/replay.jsonl" >&2 || true
    exit 1
fi
echo "play-in-window: $(wc -l <"$work/window.jsonl") timeline lines played in the window and replayed the same"
