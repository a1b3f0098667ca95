#!/usr/bin/env bash
# Runs a command on a virtual screen of its own with a window manager (openbox), as a desktop
# user has it: windows are placed, decorated and given the focus by the manager.
#   scripts/desktop-session.sh WIDTHxHEIGHT COMMAND [ARGS...]
# The window tests whose focus or size depend on a window manager run through this.
set -u
if [ "${1:-}" = "--inside" ]; then
  shift
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager owns the screen once it names itself on the root window. On a busy machine
  # that can take a while: wait up to 60 s rather than run the test without it.
  for _ in $(seq 1 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $rc
fi
size=${1:?usage: desktop-session.sh WIDTHxHEIGHT COMMAND [ARGS...]}
shift
exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inside "$@"
