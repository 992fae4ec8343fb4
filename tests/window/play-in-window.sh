#!/usr/bin/env bash
# Plays a level in a window under Xvfb with xdotool's clicks to its finish, recording the input,
# then replays the recording headless and checks that the timeline is the same. Needs xvfb,
# xdotool and bc.
#     tests/window/play-in-window.sh [build/default/app/knitting]
set -euo pipefail
for tool in Xvfb xdotool bc; do
    command -v "$tool" >/dev/null || { echo "play-in-window: skipped, $tool is not installed" >&2; exit 77; }
done
knitting=$(realpath "${1:-build/default/app/knitting}")
# The project's own content, wherever the build folder is.
content=$(realpath "$(dirname "$0")/../../content")
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy

# What autoplay plays, recorded, becomes xdotool's clicks: one xdotool run, so that no process
# start delays a click. Each press, move and release takes a frame. The pauses between them are
# stretched, since a busy machine can draw the window below real time and the game waits for
# what it shows, never the other way round.
"$knitting" --content "$content" --autoplay --record "$work/autoplay.txt" --screen 540x960 \
    --settings "$work/autoplay.json" --timeline ""
clicks=$(awk -v stretch=1.5 -v frame="$(echo 'scale=4; 2/60' | bc)" '
    $1 == "frames" { printf "sleep %.4f ", $2 * stretch / 60 }
    $1 == "press"  { printf "mousemove --window %%1 %d %d mousedown 1 sleep %s ", $2, 960 - $3, frame }
    $1 == "move"   { printf "mousemove --window %%1 %d %d sleep %s ", $2, 960 - $3, frame }
    $1 == "release" { printf "mouseup 1 sleep %s ", frame }' "$work/autoplay.txt")

"$knitting" --content "$content" --window --record "$work/played.txt" --settings "$work/window.json" \
    --timeline "$work/window.jsonl" &
game=$!
for _ in $(seq 50); do
    window=$(xdotool search --name Knitting 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "play-in-window: no window appeared" >&2; exit 1; }
# shellcheck disable=SC2086
xdotool search --name Knitting $clicks sleep 1 key --window %1 Escape
wait $game

"$knitting" --content "$content" --script "$work/played.txt" --screen 540x960 --settings "$work/replay.json" \
    --timeline "$work/replay.jsonl"
grep -q '"FinishState"' "$work/window.jsonl" || { echo "play-in-window: the level did not finish" >&2; exit 1; }
# The replay runs a second past the last step, so the window's timeline is where it begins.
if ! head -c "$(stat -c %s "$work/window.jsonl")" "$work/replay.jsonl" | cmp -s - "$work/window.jsonl"; then
    echo "play-in-window: the replay's timeline differs from the window's" >&2
    diff "$work/window.jsonl" "$work/replay.jsonl" >&2 || true
    exit 1
fi
echo "play-in-window: $(wc -l <"$work/window.jsonl") timeline lines played in the window and replayed the same"
