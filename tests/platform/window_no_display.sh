#!/usr/bin/env bash
# VPC_HOST=window without a display, or with DISPLAY naming one that does not
# answer: the program says that no display could be opened and ends at once
# with exit code 1, without a window or a wait (SDL's off-screen driver is
# never taken instead).
set -u
prog=$1
fail=0
for display in "" ":7913"; do
  out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" VPC_HOST=window \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 20 "$prog" 2>&1)
  rc=$?
  echo "DISPLAY='$display': $out"
  [ $rc -eq 1 ] || { echo "exit code $rc, expected 1"; fail=1; }
  printf '%s\n' "$out" | grep -q "no display could be opened" || { echo "no message"; fail=1; }
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "more than the one line"; fail=1; }
done
exit $fail
