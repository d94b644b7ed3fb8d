#!/usr/bin/env bash
# QUOVANTD in the window under Xvfb: it starts on the main menu, a click on the
# Model button opens the model screen (Esc there cancels back to the menu
# instead of handing over to the launcher), and Alt-B Alt-Y Alt-E ends it with
# exit code 0. Exit 77 (skipped) when xvfb-run or xdotool are missing.
set -u
prog=$(realpath "$1")
disk=$(realpath "$2")
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run/xdotool missing"; exit 77; }
export SDL_AUDIODRIVER=dummy VPC_HOST=window
unset VPC_SCRIPT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$disk"/* "$work"/
export VPC_RECORD="$work/run.rec"
cat >"$work/session.sh" <<'INNER'
set -u
cd "$2"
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
sleep 5 # the main menu fades in
eval "$(xdotool getwindowgeometry --shell "$win")"
# The Model button at (83, 127) of the 640x480 frame.
xdotool mousemove --window "$win" $((WIDTH * 83 / 640)) $((HEIGHT * 127 / 480))
sleep 0.3
# Held as a hand holds it, so that the program's polls see the button down.
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 4
xdotool key --clearmodifiers Escape
sleep 4
kill -0 "$pid" 2>/dev/null || { echo "ended after Esc: the click did not open the model screen"; exit 4; }
for k in alt+b alt+y alt+e; do xdotool key --clearmodifiers "$k"; sleep 0.2; done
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
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$prog" "$work"
rc=$?
echo "exit code $rc"
[ $rc -eq 0 ] || exit 1
if grep -q '^exec' "$work/run.rec"; then echo "the launcher was started"; cat "$work/run.rec"; exit 1; fi
exit 0
