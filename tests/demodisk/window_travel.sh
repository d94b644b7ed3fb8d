#!/usr/bin/env bash
# The demo disk folder copied elsewhere opens its windows under Xvfb: each
# program finds the window module beside it, not where it was built. The
# pricing program shows its main menu and ends on Alt-B Alt-Y Alt-E with
# exit code 0. Exit 77 (skipped) when xvfb-run or xdotool are missing.
set -u
disk=$(realpath "$1")
. "$(dirname "$0")/../common/xvfb_session.sh"
xvfb_setup
# No program of the disk names the module by the folder it was built in.
for p in "$disk"/*.EXE; do
  if grep -a -q -o "/[^[:cntrl:]]*libvpc_sdl_window\.so" "$p"; then
    echo "$(basename "$p") names the window module by a path: $(grep -a -o "/[^[:cntrl:]]*libvpc_sdl_window\.so" "$p" | head -n1)"
    exit 1
  fi
done
mkdir "$work/moved"
cp -r "$disk"/. "$work/moved/"
cat >"$work/session.sh" <<'INNER'
set -u
. "$XVFB_SESSION_LIB"
cd "$1"
start_program "$2/out.txt" ./QUOVANTD.EXE
find_window QUOVANTD.EXE
sleep 3
for k in alt+b alt+y alt+e; do xdotool key --clearmodifiers "$k"; sleep 0.2; done
finish "$2/out.txt"
INNER
xvfb_run 120 "$work/session.sh" "$work/moved" "$work"
rc=$?
echo "exit code $rc"
[ $rc -eq 0 ] || exit 1
