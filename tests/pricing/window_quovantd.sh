#!/usr/bin/env bash
# QUOVANTD in the window under Xvfb: it starts on the main menu, a click on the
# Model button opens the model screen (Esc there cancels back to the menu
# instead of handing over to the launcher), and Alt-B Alt-Y Alt-E ends it with
# exit code 0. Exit 77 (skipped) when xvfb-run or xdotool are missing.
set -u
prog=$(realpath "$1")
disk=$(realpath "$2")
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
cp "$disk"/* "$work"/
export VPC_RECORD="$work/run.rec"
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
cd "$2"
start_program "$2/out.txt" "$1"
find_window "$(basename "$1")"
sleep 5 # the main menu fades in
eval "$(xdotool getwindowgeometry --shell "$win")"
# The Model button at (83, 127) of the 640x480 frame.
xdotool mousemove --window "$win" $((WIDTH * 83 / 640)) $((HEIGHT * 127 / 480))
sleep 0.3
xdotool click 1
sleep 4
xdotool key --clearmodifiers Escape
sleep 4
kill -0 "$pid" 2>/dev/null || { echo "ended after Esc: the click did not open the model screen"; exit 4; }
for k in alt+b alt+y alt+e; do xdotool key --clearmodifiers "$k"; sleep 0.2; done
finish "$2/out.txt"
INNER
xvfb_run 120 "$work/session.sh" "$prog" "$work"
rc=$?
echo "exit code $rc"
[ $rc -eq 0 ] || exit 1
if grep -q '^exec' "$work/run.rec"; then echo "the launcher was started"; cat "$work/run.rec"; exit 1; fi
exit 0
