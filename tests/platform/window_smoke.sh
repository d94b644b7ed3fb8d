#!/usr/bin/env bash
# Smoke test of the window host under Xvfb: the test screen opens its window,
# titled with the program's name, a key sent to it brings the text screen, a
# second key ends the run with exit code 0. Exit 77 (skipped) when xvfb-run
# or xdotool are missing.
set -u
prog=$1
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
start_program "$2/out.txt" "$1"
find_window "$(basename "$1")"
sleep 0.5
xdotool key --clearmodifiers space
sleep 0.5
# Still running after one key: the text screen waits for the second.
kill -0 "$pid" 2>/dev/null || { echo "ended after the first key"; cat "$2/out.txt"; exit 4; }
xdotool key --clearmodifiers Return
finish "$2/out.txt"
INNER
xvfb_run 90 "$work/session.sh" "$prog" "$work"
rc=$?
echo "exit code $rc"
exit $rc
