# Shared by the window tests: sourced by a test script, whose session runs
# under Xvfb (xvfb_run) and sources this file again for its helpers.
#   xvfb_setup            skip (exit 77) without xvfb-run or xdotool; the
#                         window host, no audio, no leak check; $work, removed at the end
#   xvfb_run SECS SCRIPT ARGS...   run SCRIPT under Xvfb within SECS seconds
# In the session:
#   start_program OUT CMD...       CMD in the background, output to OUT ($pid)
#   find_window NAME [READY]       the window titled NAME ($win), once READY
#                                  (a text in OUT) is there; exit 3 when none
#   wait_end OUT                   wait up to 10 s for the program to end;
#                                  exit 5 when it does not; its exit code
#   finish OUT                     wait_end, show OUT, end the session with
#                                  the program's exit code
XVFB_SESSION_LIB=${XVFB_SESSION_LIB:-$(realpath "${BASH_SOURCE[0]}")}
export XVFB_SESSION_LIB

xvfb_setup() {
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
    { echo "xvfb-run/xdotool missing"; exit 77; }
  export SDL_AUDIODRIVER=dummy VPC_HOST=window
  unset VPC_SCRIPT
  # X, GL and SDL keep allocations at exit in libraries they have already
  # unloaded (no module name to suppress by): no leak check in these tests.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

xvfb_run() {
  local secs=$1
  shift
  timeout "$secs" xvfb-run -a -s "-screen 0 1024x768x24" bash "$@"
}

start_program() {
  out_file=$1
  shift
  "$@" >"$out_file" 2>&1 &
  pid=$!
}

find_window() {
  local name=$1 ready=${2:-}
  win=""
  for _ in $(seq 1 100); do
    if [ -z "$ready" ] || grep -q "$ready" "$out_file" 2>/dev/null; then
      win=$(xdotool search --name "^$name\$" 2>/dev/null | head -n1)
    fi
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no window named $name"; cat "$out_file"; kill "$pid"; exit 3; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}

wait_end() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then echo "still running"; cat "$1"; kill "$pid"; exit 5; fi
  wait "$pid"
}

finish() {
  wait_end "$1"
  local rc=$?
  cat "$1"
  exit $rc
}
