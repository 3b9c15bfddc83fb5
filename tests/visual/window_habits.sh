#!/usr/bin/env bash
# The window as the player leaves it: F11 and Alt+Enter switch full screen, and the next start
# opens at the size and in the state the last one closed with, unless --size, --fullscreen or
# --windowed say otherwise; a damaged record of it is said and replaced.
# Usage: window_habits.sh CUELESS VISUAL_CHECK
set -uo pipefail
source "$(dirname "$0")/display.bash"
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's own

# Inside the X server: each start with the keys pressed in it, closed by SIGTERM (as the window's
# close is), then its exit status, the window's size on the screen and what the file keeps.
cat >"$dir/starts" <<'STARTS'
game=$1 dir=$2
start() {
  local keys=()
  while [ "$1" != "--" ]; do keys+=("$1"); shift; done
  shift
  "$game" --prefs "$dir/prefs.json" --mute --no-ads "$@" >>"$dir/log" 2>&1 &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  sleep 1
  for key in "${keys[@]}"; do xdotool key "$key"; sleep 0.5; done
  local size
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  kill -TERM "$pid"
  wait "$pid"
  echo "$? $size $(tr -d ' \n' <"$dir/window.json")"
}
start -- --size 900x500
start F11 --
start --
start alt+Return --
start -- --size 640x400
start -- --fullscreen
start -- --windowed
printf 'garbage' >"$dir/window.json"
start --
STARTS

onScreen "$dir" 1920x1080 bash "$dir/starts" "$game" "$dir" >"$dir/got" 2>&1
cat >"$dir/want" <<'WANT'
0 900x500 {"fullscreen":false,"height":500,"width":900}
0 900x500 {"fullscreen":true,"height":500,"width":900}
0 900x500 {"fullscreen":true,"height":500,"width":900}
0 900x500 {"fullscreen":false,"height":500,"width":900}
0 640x400 {"fullscreen":false,"height":400,"width":640}
0 640x400 {"fullscreen":true,"height":400,"width":640}
0 640x400 {"fullscreen":false,"height":400,"width":640}
0 1280x720 {"fullscreen":false,"height":720,"width":1280}
WANT
failed=0
cmp -s "$dir/want" "$dir/got" || { echo "FAIL the window's starts:"; diff "$dir/want" "$dir/got"; failed=1; }
grep -q "$dir/window.json does not hold a window's size" "$dir/log" ||
  { echo "FAIL a damaged window file was not said: $(grep -v 'ALSA\|AL lib' "$dir/log")"; failed=1; }
[ "$failed" -eq 0 ] && echo "window habits: every start as it should be"
exit $failed
