#!/usr/bin/env bash
# VPC_HOST=window without a display: the program says that no display could
# be opened and ends at once with exit code 1, without a window or a wait.
set -u
prog=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VPC_HOST=window \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 20 "$prog" 2>&1)
rc=$?
echo "$out"
[ $rc -eq 1 ] || { echo "exit code $rc, expected 1"; exit 1; }
printf '%s\n' "$out" | grep -q "no display could be opened" || { echo "no message"; exit 1; }
