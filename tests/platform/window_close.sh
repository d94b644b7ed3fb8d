#!/usr/bin/env bash
# Closing the window under Xvfb (the close request a window manager sends)
# ends a program that waits for a key in an orderly way: exit code 0, and the
# record of the run is written with its exit line. Exit 77 (skipped) when
# xvfb-run or xdotool are missing.
set -u
prog=$1
closer=$2
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
export VPC_RECORD=$work/record.txt
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
start_program "$3/out.txt" "$1"
find_window "$(basename "$1")" ready
sleep 0.3
xdotool key --clearmodifiers a
sleep 0.3
kill -0 "$pid" 2>/dev/null || { echo "ended before the close"; cat "$3/out.txt"; exit 4; }
"$2" "$win" || { echo "close request not sent"; kill "$pid"; exit 6; }
finish "$3/out.txt"
INNER
out=$(xvfb_run 90 "$work/session.sh" "$prog" "$closer" "$work")
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ "$(printf '%s\n' "$out" | tr -d '\r')" = "ready
key 1E61" ] || { echo "expected the ready line and one key"; exit 1; }
rec=$(cat "$VPC_RECORD" 2>/dev/null)
echo "$rec"
printf '%s\n' "$rec" | grep -qx "$(printf 'exit\t0')" || { echo "no exit line in the record"; exit 1; }
printf '%s\n' "$rec" | grep -qx "end" || { echo "record not ended"; exit 1; }
