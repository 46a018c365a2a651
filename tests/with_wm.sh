#!/usr/bin/env bash
# Runs a command on the X11 display of xvfb-run with a window manager (openbox) that maps,
# frames and withdraws windows as a desktop's does: what a window does on a real screen shows
# only there. Run by ctest: xvfb-run -a with_wm.sh <program> [arguments]
set -uo pipefail
command -v openbox >/dev/null || { echo "openbox is missing"; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
# The manager owns the screen once it has selected redirection on the root window; a busy
# machine may take long to start it, and a test run without it would see no frames: waited for,
# bounded only against a hang (two minutes, as the tests' own waits).
owned=0
for _ in $(seq 1200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { owned=1; break; }
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
[ $owned -eq 1 ] || { echo "the window manager did not take the screen"; exit 1; }
"$@"
