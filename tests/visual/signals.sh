#!/usr/bin/env bash
# The window told to end by a signal: SIGTERM (a close), SIGINT (Ctrl+C) and SIGHUP (its
# terminal closed) each save the preferences, write the recording in progress, say its final
# state and exit 0; the recording then plays back to that state.
# Usage: signals.sh CUELESS [VISUAL_CHECK]
set -uo pipefail
source "$(dirname "$0")/display.bash"
game=$1
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: needs xvfb-run (scripts/install-deps.sh)"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's own
failed=0

for signal in TERM INT HUP; do
  # Job control on: a background job of a plain script would start with SIGINT ignored.
  onScreen "$dir" 640x360 bash -c 'set -m
    "$1" --autopilot --record "$2/$3.rpl" --prefs "$2/$3.json" --size 320x180 --mute >"$2/$3.out" 2>&1 &
    game=$!
    sleep 3
    kill -"$3" "$game"; wait "$game"; echo "exit $?" >>"$2/$3.out"' _ "$game" "$dir" "$signal" 2>"$dir/shell"
  final=$(grep -o "final state [0-9a-f]*" "$dir/$signal.out")
  played=$("$game" sim --replay "$dir/$signal.rpl" - </dev/null 2>&1) ||
    { echo "FAIL SIG$signal: the recording does not play back: $played"; failed=1; }
  grep -q "^exit 0$" "$dir/$signal.out" && [ -n "$final" ] && [ -s "$dir/$signal.json" ] ||
    { echo "FAIL SIG$signal: $(cat "$dir/$signal.out"), prefs: $(ls "$dir")"; failed=1; }
done
[ "$failed" = 0 ] && echo "3 signals, each saved and wrote its recording"
exit "$failed"
