#!/usr/bin/env bash
# Opens the window front end on a virtual X display (Xvfb), checks that the
# window appears with its title, sends SIGINT and checks that the viewer
# ends by that signal with its work files removed.
# Usage: scripts/window_check.sh [path/to/tavo]   (needs xvfb and x11-utils)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tavo="$(realpath "${1:-$here/build/tavo}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
head -c 3000 /dev/zero | tr '\0' 'x' >"$work/SLOW.TXT"
# The run's private work directory is made here.
mkdir "$work/run"
cd "$work"
DISPLAY="$display" XDG_RUNTIME_DIR= TMPDIR="$work/run" "$tavo" /@300 SLOW.TXT &
viewer=$!
sleep 2
program_dir="$(dirname "$tavo")"
title="$(DISPLAY="$display" xwininfo -root -tree | grep -o '"TAVO - SLOW.TXT"' || true)"
spill="$(ls "$work"/run/*/'TAVO$CCH.$AV' 2>/dev/null || true)"
kill -INT "$viewer"
status=0
wait "$viewer" || status=$?
left="$(ls -A "$work/run"; ls "$program_dir"/TAVO\$*.\$AV "$work"/TAVO\$*.\$AV 2>/dev/null || true)"
echo "window title: ${title:-none}"
echo "cache spill file while running: ${spill:-none}"
echo "exit status after SIGINT: $status"
echo "work files left: ${left:-none}"
[ -n "$title" ] && [ "$status" -eq 130 ] && [ -z "$left" ]
