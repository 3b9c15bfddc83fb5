#!/usr/bin/env bash
# The desktop program's command line: help, version and refusals need no window.
# Usage: cli.sh CUELESS [VISUAL_CHECK]
set -uo pipefail
source "$(dirname "$0")/display.bash"
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
said="$dir/said"
failed=0

expect() {
  local want=$1 what=$2
  shift 2
  "$@" >"$said" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $what: exit $got, wanted $want"
    cat "$said"
    failed=1
  fi
}

# The help reads as the game's: the commands before the options, every level by name, and none
# of the parser's notes.
expect 0 "--help" "$game" --help
grep -q -- "--screenshot" "$said" || { echo "FAIL --help does not list --screenshot"; failed=1; }
[ "$(grep -n -m1 '^Commands:' "$said" | cut -d: -f1)" -lt "$(grep -n -m1 -- '--' "$said" | cut -d: -f1)" ] &&
  grep -q "^  demo " "$said" && grep -q "^  sim SCRIPT " "$said" || { echo "FAIL --help: no commands first"; failed=1; }
for level in UK8Ball US8Ball 9Ball RivalReds Ice; do
  grep -q "$level" "$said" || { echo "FAIL --help does not name $level"; failed=1; }
done
for command in "" sim demo; do
  # shellcheck disable=SC2086
  "$game" $command --help >"$dir/help" 2>&1
  ! grep -E "Excludes|Needs|TEXT|INT|UINT|FLOAT|REQUIRED" "$dir/help" &&
    [ "$(awk '{ if (length($0) > 80) n++ } END { print n + 0 }' "$dir/help")" -eq 0 ] ||
    { echo "FAIL cueless $command --help has the parser's notes or long lines"; failed=1; }
done
expect 0 "--version" "$game" --version
[ "$(cat "$said")" = "cueless 0.1.0" ] || { echo "FAIL --version printed: $(cat "$said")"; failed=1; }

for bad in "--bogus" "--size 1280" "--size 0x720" "--size 1280x720x3" "--seed many" \
  "--frames 3" "--screenshot x.png --frames 0" "--windowed --fullscreen" "--scene"; do
  # shellcheck disable=SC2086
  expect 2 "$bad" "$game" $bad
  grep -q . "$said" || { echo "FAIL $bad: no message"; failed=1; }
done

expect 2 "an unknown scene" "$game" --scene Nowhere --prefs "$dir/prefs.json" --mute
grep -q "Nowhere" "$said" || { echo "FAIL an unknown scene is not named: $(cat "$said")"; failed=1; }

# No display: one line that says how to play without a window, at once, whatever the sound does.
expect 1 "no display" timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  ALSOFT_DRIVERS=alsa ALSA_CARD=cueless-none "$game" --prefs "$dir/prefs.json"
[ "$(wc -l <"$said")" -eq 1 ] && grep -q "^cueless: no display.*cueless demo.*cueless sim" "$said" ||
  { echo "FAIL no display: $(cat "$said")"; failed=1; }
expect 2 "an unknown scene, no display" env -u DISPLAY -u WAYLAND_DISPLAY "$game" --scene Snooker
[ "$(wc -l <"$said")" -eq 1 ] && grep -q "^cueless: no scene named 'Snooker' (scenes: MainMenu, UK8Ball, " "$said" ||
  { echo "FAIL an unknown scene, no display: $(cat "$said")"; failed=1; }

# A folder as the preference file is reported in the game's words and left alone.
mkdir "$dir/folder"
if command -v xvfb-run >/dev/null; then
  onScreen "$dir" 1280x720 timeout 120 "$game" --screenshot "$dir/f.png" --size 320x180 --prefs "$dir/folder" \
    --mute >"$said" 2>&1
  [ -z "$(ls -A "$dir/folder")" ] || { echo "FAIL a folder as --prefs was written into"; failed=1; }
  grep -q "preference file $dir/folder cannot be read (it is a folder)" "$said" ||
    { echo "FAIL a folder as --prefs: $(cat "$said")"; failed=1; }
fi

# Values that once wrapped, hung or were found only after every frame: refused at once, briefly.
for bad in "--screenshot=" "--prefs=" "--size 4294967297x10" "--size 99999999999999999999x1" \
  "--screenshot $dir/x.png --frames 0" "--screenshot $dir/x.png --frames 99999999999" \
  "--screenshot $dir/none/x.png" "--screenshot $dir"; do
  # shellcheck disable=SC2086
  expect 2 "$bad" timeout 20 "$game" $bad
  [ "$(wc -c <"$said")" -lt 300 ] || { echo "FAIL $bad: a long message: $(cat "$said")"; failed=1; }
done
grep -q "cannot write the screenshot $dir" "$said" || { echo "FAIL a folder as the screenshot: $(cat "$said")"; failed=1; }
[ ! -e "$dir/x.png" ] || { echo "FAIL the check for --screenshot left its file"; failed=1; }

# Replays: flags that make no sense together, and a damaged file, are refused before a window opens.
for bad in "--fps 30" "--record $dir/r.txt --fps 0" "--record $dir/r.txt --screenshot $dir/x.png" \
  "--record $dir/r.txt --scene Nowhere" "--replay $dir/none.txt" "--replay $dir/said --record $dir/r.txt" \
  "--replay $dir/said --seed 3"; do
  # shellcheck disable=SC2086
  expect 2 "$bad" timeout 20 "$game" $bad
  grep -q . "$said" || { echo "FAIL $bad: no message"; failed=1; }
done
printf 'cueless-replay 2\nseed 1\nfps 60\nframes 0\nfinal 0\nbody 0\nend 1\n' >"$dir/damaged.txt"
expect 2 "a damaged replay" timeout 20 "$game" --replay "$dir/damaged.txt"
grep -q "cannot replay $dir/damaged.txt: it is damaged" "$said" ||
  { echo "FAIL a damaged replay: $(cat "$said")"; failed=1; }
printf 'cueless-replay 1\nseed 1\nfps 60\nframes 0\nend 1\n' >"$dir/old.txt"
expect 2 "a replay of the first format" timeout 20 "$game" --replay "$dir/old.txt"
grep -q "it is a replay of format 1, and this game reads formats 2 to 3" "$said" ||
  { echo "FAIL a replay of the first format: $(cat "$said")"; failed=1; }

# A replay that is no regular file is refused unread, never waited on; a recording's path is
# checked before the window opens.
mkfifo "$dir/fifo"
for bad in "--replay /dev/zero" "--replay $dir/fifo" "--record $dir/no/such/dir/r.txt" "--record $dir/folder" \
  "--record /proc/r.txt"; do
  # shellcheck disable=SC2086
  expect 2 "$bad" timeout 20 "$game" $bad --mute
  grep -Eq "cannot (replay|record to) [^ ]+: [A-Za-z]" "$said" || { echo "FAIL $bad: $(cat "$said")"; failed=1; }
done

# A size the GPU cannot make is said at the start, before any frame is drawn.
if command -v xvfb-run >/dev/null; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's own
  onScreen "$dir" 1280x720 timeout 120 "$game" --size 16384x16384 --screenshot "$dir/big.png" \
    --prefs "$dir/prefs.json" --mute >"$said" 2>&1
  got=$?
  if [ "$got" -eq 2 ]; then
    grep -q "try a smaller --size" "$said" || { echo "FAIL 16384x16384: $(cat "$said")"; failed=1; }
  elif [ "$got" -ne 0 ] || [ ! -s "$dir/big.png" ]; then
    echo "FAIL 16384x16384: exit $got without a picture"
    cat "$said"
    failed=1
  fi
fi

# A save that fails says so, and the exit status reports it as `cueless sim` does (4).
if command -v xvfb-run >/dev/null; then
  mkdir "$dir/closed" && touch "$dir/closed/blocker"
  printf 'pref set Sound int 1\nframes 2\n' >"$dir/two.sim"
  for run in "--screenshot $dir/s.png" "--script $dir/two.sim --screenshot $dir/s.png"; do
    # shellcheck disable=SC2086
    onScreen "$dir" 1280x720 timeout 120 "$game" $run --size 320x180 \
      --prefs "$dir/closed/blocker/p.json" --mute >"$said" 2>&1
    got=$?
    [ "$got" -eq 4 ] && grep -q "could not save the preferences to $dir/closed/blocker/p.json" "$said" &&
      grep -q "the preferences were not saved" "$said" && [ -s "$dir/s.png" ] ||
      { echo "FAIL a failed save with $run: exit $got: $(cat "$said")"; failed=1; }
    rm -f "$dir/s.png"
  done
fi

# No sound device: the game says so once and plays on, and ALSA's and OpenAL's own lines stay
# off the terminal.
if command -v xvfb-run >/dev/null; then
  onScreen "$dir" 1280x720 env ALSOFT_DRIVERS=alsa ALSA_CARD=cueless-none timeout 120 "$game" \
    --screenshot "$dir/silent.png" --size 320x180 --prefs "$dir/silent.json" >"$said" 2>&1
  got=$?
  [ "$got" -eq 0 ] && [ "$(cat "$said")" = "cueless: no sound device: playing silently" ] ||
    { echo "FAIL no sound device: exit $got: $(cat "$said")"; failed=1; }
fi

# The same screenshot command gives the same picture: the rack's colours are not drawn afresh.
if command -v xvfb-run >/dev/null; then
  for shot in a b; do
    onScreen "$dir" 1280x720 timeout 120 "$game" --scene UK8Ball --frames 2 --size 320x180 \
      --screenshot "$dir/$shot.png" --prefs "$dir/shot-prefs.json" --mute >"$said" 2>&1
  done
  cmp -s "$dir/a.png" "$dir/b.png" || { echo "FAIL two screenshots of one command differ"; failed=1; }
fi

# A run recorded in the window (the autopilot playing, with a pause by the Escape key) plays back
# to the same final state.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  onScreen "$dir" 1280x720 bash -c '
    "$1" --autopilot --record "$2/run.txt" --fps 30 --frames 300 --size 320x180 --mute >"$2/recorded" 2>&1 &
    sleep 3; xdotool key Escape; sleep 1; xdotool key Escape; wait' _ "$game" "$dir"
  onScreen "$dir" 1280x720 timeout 120 "$game" --replay "$dir/run.txt" --size 320x180 --mute \
    >"$dir/replayed" 2>&1
  grep -q "final state" "$dir/recorded" && cmp -s "$dir/recorded" "$dir/replayed" ||
    { echo "FAIL a windowed replay: recorded $(cat "$dir/recorded"), replayed $(cat "$dir/replayed")"; failed=1; }
fi

exit $failed
