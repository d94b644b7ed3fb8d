#!/usr/bin/env bash
# Short clicks under Xvfb: ten clicks whose press and release both come
# between two of the program's reads of the button status (a touchpad tap)
# are each seen as a press. Exit 77 (skipped) when xvfb-run or xdotool are
# missing.
set -u
prog=$1
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
start_program "$2/out.txt" "$1" clicks
find_window "$(basename "$1")" ready
xdotool mousemove --window "$win" 480 360
sleep 0.3
for _ in $(seq 1 10); do xdotool click 1; sleep 0.15; done
finish "$2/out.txt"
INNER
out=$(xvfb_run 90 "$work/session.sh" "$prog" "$work")
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ "$(printf '%s\n' "$out" | tr -d '\r')" = "ready
clicks 10" ] || { echo "expected ten clicks"; exit 1; }
