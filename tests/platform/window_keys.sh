#!/usr/bin/env bash
# Keys and the mouse through the window host under Xvfb: host keys become the
# BIOS words a PC gives (Shift, Alt and Ctrl combinations, F-keys, Alt+keypad
# entry), a click reaches the mouse driver in frame pixels. Exit 77 (skipped)
# when xvfb-run or xdotool are missing.
set -u
prog=$1
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
start_program "$2/out.txt" "$1"
find_window "$(basename "$1")" ready
sleep 0.3
for k in a shift+a alt+o F10 ctrl+Left Return; do xdotool key --clearmodifiers "$k"; sleep 0.05; done
xdotool keydown Alt_L key KP_1 key KP_3 key KP_0 keyup Alt_L
sleep 0.05
xdotool key Escape
sleep 0.3
xdotool mousemove --window "$win" 480 360 click 1
finish "$2/out.txt"
INNER
out=$(xvfb_run 90 "$work/session.sh" "$prog" "$work")
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
expected="ready
key 1E61
key 1E41
key 1800
key 4400
key 7300
key 1C0D
key 0082
key 011B
click 320 240"
if [ "$(printf '%s\n' "$out" | tr -d '\r')" != "$expected" ]; then
  echo "expected:"; echo "$expected"; exit 1
fi
