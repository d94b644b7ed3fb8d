#!/usr/bin/env bash
# Smoke test of the window host under Xvfb: the test screen opens its window,
# a key sent to it brings the text screen, a second key ends the run with
# exit code 0. Exit 77 (skipped) when xvfb-run or xdotool are missing.
set -u
prog=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run/xdotool missing"; exit 77; }
export SDL_AUDIODRIVER=dummy VPC_HOST=window
unset VPC_SCRIPT
# X, GL and SDL keep allocations at exit in libraries they have already
# unloaded (no module name to suppress by): no leak check in this test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
"$1" >"$2/out.txt" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --name "Virtual PC" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 3; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers space
sleep 0.5
# Still running after one key: the text screen waits for the second.
kill -0 "$pid" 2>/dev/null || { echo "ended after the first key"; cat "$2/out.txt"; exit 4; }
xdotool key --clearmodifiers Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running"; kill "$pid"; exit 5; fi
wait "$pid"
rc=$?
cat "$2/out.txt"
exit $rc
INNER
timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$prog" "$work"
rc=$?
echo "exit code $rc"
exit $rc
