#!/usr/bin/env bash
# Without a display the viewer says so in one line on standard error and goes
# on headless (the unattended Enter ends the file: exit code 13); asked for
# headless, it says nothing.
# Usage: no_display_test.sh path/to/tavo
set -euo pipefail
tavo="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Hello\r\n' >HELLO.TXT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$tavo" HELLO.TXT >out.txt 2>err.txt || status=$?
echo "without a display: exit $status, standard error:"
cat err.txt
[ "$status" -eq 13 ] || { echo "FAIL: exit status $status, not 13"; exit 1; }
[ "$(wc -l <err.txt)" -eq 1 ] || { echo "FAIL: not one line"; exit 1; }
grep -q '^tavo: no window (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless; .*desktop.*--headless' err.txt \
    || { echo "FAIL: the line does not say why and what to do"; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$tavo" --headless HELLO.TXT >out.txt 2>err.txt || status=$?
[ "$status" -eq 13 ] && [ ! -s err.txt ] || { echo "FAIL: --headless run: exit $status, stderr:"; cat err.txt; exit 1; }
echo "PASS"
