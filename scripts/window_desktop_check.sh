#!/usr/bin/env bash
# Checks the window front end as a desktop user meets it, on a virtual X
# display (Xvfb): the processor time an idle window takes over 10 s with a
# finished scene (goal: below 1 % of a core), Alt+Enter switching full screen
# (the picture kept 4:3 between bars) and back without ending the file, and
# F11 reaching the scene as a key (the viewer exits with its code, 0), and
# nothing on standard error, though the end-of-file note opens the audio
# device on a machine that may have none.
# Usage: scripts/window_desktop_check.sh [path/to/tavo]
#        (needs xvfb, x11-utils, xdotool and openbox: full screen is the
#        window manager's to grant)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tavo="$(realpath "${1:-$here/build/tavo}")"
work="$(mktemp -d)"
stop() {
    for pid in "$@"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    return 0
}
trap 'stop "${viewer:-}" "${wm:-}" "${xvfb:-}"; rm -rf "$work"' EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# A scene that ends with text, so that the graphics text cursor blinks on.
printf '!|*|c0E|R00001010|L0000HGB0|@2020Done\r\n\x1a' >"$work/IDLE.RIP"
cd "$work"
"$tavo" IDLE.RIP 2>"$work/stderr" &
viewer=$!
sleep 3

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$viewer/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
idle_percent=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t * 100 / hz / 10 }')
echo "idle processor use over 10 s: $idle_percent % of a core"

window=$(xdotool search --name '^TAVO - IDLE.RIP$' | head -1)
size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
windowed=$(size)
xdotool windowfocus --sync "$window" key alt+Return
sleep 1
full=$(size)
alive_after_toggle=$(kill -0 "$viewer" 2>/dev/null && echo yes || echo no)
xdotool windowfocus --sync "$window" key alt+Return
sleep 1
back=$(size)
echo "window $windowed, after Alt+Enter $full, after a second Alt+Enter $back"
echo "viewer still waiting after Alt+Enter: $alive_after_toggle"

xdotool windowfocus --sync "$window" key F11
status=0
wait "$viewer" || status=$?
viewer=""
echo "exit status after F11: $status"
noise=$(wc -l <"$work/stderr")
echo "lines on standard error: $noise"

awk -v p="$idle_percent" 'BEGIN { exit !(p < 1.0) }' && [ "$full" = "1024x768" ] && [ "$back" = "$windowed" ] \
    && [ "$alive_after_toggle" = yes ] && [ "$status" -eq 0 ] && [ "$noise" -eq 0 ]
