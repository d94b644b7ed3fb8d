#!/usr/bin/env bash
# Closing the window under Xvfb (the close request a window manager sends)
# ends a program that waits for a key in an orderly way: exit code 0, and the
# record of the run is written with its exit line. Exit 77 (skipped) when
# xvfb-run or xdotool are missing.
set -u
prog=$1
closer=$2
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run/xdotool missing"; exit 77; }
export SDL_AUDIODRIVER=dummy VPC_HOST=window
unset VPC_SCRIPT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # X/SDL libraries
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VPC_RECORD=$work/record.txt
cat >"$work/session.sh" <<'INNER'
set -u
"$1" >"$3/out.txt" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  grep -q ready "$3/out.txt" 2>/dev/null && win=$(xdotool search --name "Virtual PC" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 3; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers a
sleep 0.3
kill -0 "$pid" 2>/dev/null || { echo "ended before the close"; cat "$3/out.txt"; exit 4; }
"$2" "$win" || { echo "close request not sent"; kill "$pid"; exit 6; }
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after the close"; kill "$pid"; exit 5; fi
wait "$pid"
rc=$?
cat "$3/out.txt"
exit $rc
INNER
out=$(timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$prog" "$closer" "$work")
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ "$(printf '%s\n' "$out" | tr -d '\r')" = "ready
key 1E61" ] || { echo "expected the ready line and one key"; exit 1; }
rec=$(cat "$VPC_RECORD" 2>/dev/null)
echo "$rec"
printf '%s\n' "$rec" | grep -qx "$(printf 'exit\t0')" || { echo "no exit line in the record"; exit 1; }
printf '%s\n' "$rec" | grep -qx "end" || { echo "record not ended"; exit 1; }
