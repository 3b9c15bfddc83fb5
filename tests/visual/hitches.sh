#!/usr/bin/env bash
# Hitches and window events on a real window: stalls of 0.3 s and 5 s (SIGSTOP, then SIGCONT),
# the window unmapped (as minimised) and mapped again, shrunk to 1x1 and back, its focus taken by
# another window, and the sound output failing for good (OpenAL Soft's file writer on a full
# disk). A recording made through all of it plays back to the same final state, so every frame
# and sequence went on where it was; the game on measured frame times goes through it and quits
# cleanly when told to.
# Usage: hitches.sh CUELESS [VISUAL_CHECK]
set -uo pipefail
source "$(dirname "$0")/display.bash"
game=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: needs xvfb-run and xdotool (scripts/install-deps.sh)"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's own
printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/full\n' >"$dir/full-disk.conf"
failed=0

# Runs inside the X server: every hitch, in turn, to the game of process $1.
cat >"$dir/hitches" <<'HITCHES'
pid=$1 game=$2 dir=$3
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
sleep 1
kill -STOP "$pid"; sleep 0.3; kill -CONT "$pid"; sleep 0.5
xdotool windowunmap --sync "$window"; sleep 1; xdotool windowmap --sync "$window"; sleep 0.5
xdotool windowsize --sync "$window" 1 1; sleep 0.5; xdotool windowsize --sync "$window" 320 180; sleep 0.5
"$game" --size 64x64 --mute --prefs "$dir/other.json" >/dev/null 2>&1 &
other=$!
xdotool windowfocus --sync "$(xdotool search --sync --onlyvisible --pid "$other" | head -1)"; sleep 0.5
kill -TERM "$other"; wait "$other"
xdotool windowfocus --sync "$window"; sleep 0.3
kill -STOP "$pid"; sleep 5; kill -CONT "$pid"; sleep 0.5
kill -0 "$pid" 2>/dev/null || echo "the game ended before its last hitch"
HITCHES

# A recording through the hitches, ended by SIGTERM (the window's close), then its playback.
onScreen "$dir" 1280x720 bash -c '
  "$1" --autopilot --record "$2/run.txt" --fps 60 --size 320x180 --mute >"$2/recorded" 2>&1 &
  game=$!
  bash "$2/hitches" "$game" "$1" "$2" >"$2/late"
  kill -TERM "$game"; wait "$game"; echo "exit $?" >>"$2/recorded"' _ "$game" "$dir"
onScreen "$dir" 1280x720 timeout 120 "$game" --replay "$dir/run.txt" --size 320x180 --mute \
  >"$dir/replayed" 2>&1
echo "exit $?" >>"$dir/replayed"
[ ! -s "$dir/late" ] && grep -q "final state" "$dir/recorded" && grep -q "^exit 0$" "$dir/recorded" &&
  cmp -s "$dir/recorded" "$dir/replayed" ||
  { echo "FAIL a recording through hitches: $(cat "$dir/late") recorded $(cat "$dir/recorded"), replayed $(cat "$dir/replayed")"; failed=1; }

# The game itself, on measured frame times, with its sound on a device that fails: through the
# hitches and out, saving on the way.
onScreen "$dir" 1280x720 bash -c '
  ALSOFT_CONF="$2/full-disk.conf" ALSOFT_DRIVERS=wave ALSOFT_LOGLEVEL=3 "$1" --autopilot --size 320x180 \
    --prefs "$2/prefs.json" >"$2/played" 2>&1 &
  game=$!
  bash "$2/hitches" "$game" "$1" "$2" >"$2/late"
  kill -TERM "$game"; wait "$game"; echo "exit $?" >>"$2/played"' _ "$game" "$dir"
# The output failed (OpenAL's log says so), the game opened it again, and played on through it all.
opened=$(grep -c "alcOpenDevice: Created device" "$dir/played")
[ ! -s "$dir/late" ] && grep -q "^exit 0$" "$dir/played" && [ -s "$dir/prefs.json" ] &&
  grep -q "Error writing to file" "$dir/played" && [ "$opened" -ge 2 ] &&
  ! grep -q -i "sanitizer\|runtime error\|no sound" "$dir/played" ||
  { echo "FAIL the game through hitches (output opened $opened times): $(cat "$dir/late") $(grep -v "AL lib" "$dir/played")"; failed=1; }

[ "$failed" -eq 0 ] && echo "hitches: every case passed"
exit $failed
