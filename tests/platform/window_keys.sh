#!/usr/bin/env bash
# Keys and the mouse through the window host under Xvfb: host keys become the
# BIOS words a PC gives (Shift, Alt and Ctrl combinations, F-keys, Alt+keypad
# entry), a click reaches the mouse driver in frame pixels. Exit 77 (skipped)
# when xvfb-run or xdotool are missing.
set -u
prog=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run/xdotool missing"; exit 77; }
export SDL_AUDIODRIVER=dummy VPC_HOST=window
unset VPC_SCRIPT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # X/SDL libraries
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -u
"$1" >"$2/out.txt" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  grep -q ready "$2/out.txt" 2>/dev/null && win=$(xdotool search --name "Virtual PC" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 3; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.3
for k in a shift+a alt+o F10 ctrl+Left Return; do xdotool key --clearmodifiers "$k"; sleep 0.05; done
xdotool keydown Alt_L key KP_1 key KP_3 key KP_0 keyup Alt_L
sleep 0.05
xdotool key Escape
sleep 0.3
xdotool mousemove --window "$win" 480 360 click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running"; cat "$2/out.txt"; kill "$pid"; exit 5; fi
wait "$pid"
rc=$?
cat "$2/out.txt"
exit $rc
INNER
out=$(timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$prog" "$work")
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
