#!/usr/bin/env bash
# Renders each scene under a virtual display and checks what a player must see.
# Usage: smoke.sh CUELESS VISUAL_CHECK
# Regions are fractions of the picture from its top-left corner (see visual_check).
# On a failure the pictures are kept and their folder is printed.
set -uo pipefail
source "$(dirname "$0")/display.bash"
game=$1
check=$2
out=$(mktemp -d)
failed=0
# The GL driver and D-Bus keep memory to the end; leaks are the headless suites' to catch.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

shot() {
  local scene=$1
  shift
  local png="$out/$scene.png"
  if ! onScreen "$out" 1280x720 "$game" --screenshot "$png" --frames 30 --size 1280x720 \
    --scene "$scene" --prefs "$out/prefs.json" --mute --no-ads --seed 1 >"$out/$scene.log" 2>&1; then
    echo "FAIL $scene: the game did not take its screenshot"
    cat "$out/$scene.log"
    failed=1
    return
  fi
  echo "-- $scene"
  "$check" "$png" --size 1280x720 "$@" || failed=1
}

# The demo: its caption at the top centre.
shot Demo "text:0.25,0.02,0.75,0.14"

# The sandbox table from the head end: sky above, the lake at the sides, cloth
# below with the player's ball on it and the rack of yellows and reds beyond.
shot Sandbox "colour:blue:0,0,1,0.3:0.6" "colour:blue:0,0.5,0.1,0.7:0.6" "colour:green:0.3,0.6,0.7,1:0.85" \
  "colour:white:0.48,0.62,0.52,0.68:0.25" "colour:yellow:0.47,0.46,0.53,0.51:0.15" \
  "colour:red:0.46,0.46,0.54,0.5:0.08"

# The menu: its title, the blue play button with its label, the sky mirrored
# in the lake round the deck.
shot MainMenu "text:0.42,0.06,0.58,0.15" "colour:blue:0.38,0.18,0.62,0.25:0.7" "text:0.46,0.19,0.54,0.24" \
  "colour:blue:0,0.5,0.1,0.95:0.6"

# Each level half a second in, from above: the cloth (of whatever colour) in the
# middle of the table, the deck left of it (past the rug), the clock at the top, the record
# panel's title at the right edge and the joystick's knob at the bottom left, above the shots.
# Every HUD text and the knob read at 4.5:1 against their backing, whatever
# the bed and the sky behind: the score's caption and figure, the clock, the
# shots, the pause button, the knob on the stick's base and the balls left
# (in 9 Ball, which counts none, the caption of the next ball).
hudContrast=("contrast:0.028,0.047,0.087,0.08:4.5" "contrast:0.06,0.11,0.15,0.19:4.5"
  "contrast:0.45,0.04,0.55,0.11:4.5" "contrast:0.015,0.9,0.15,0.98:4.5" "contrast:0.93,0.04,0.98,0.12:4.5"
  "contrast:0.056,0.6,0.16,0.79:4.5")
# The pocket plates under the sun from above: metal shows a highlight, never a white face.
noWhitePlate=("few:white:0.368,0.852,0.41,0.925:0.1" "few:white:0.59,0.852,0.632,0.925:0.1"
  "few:white:0.61,0.47,0.632,0.53:0.1" "few:white:0.59,0.08,0.632,0.15:0.1")
for level in UK8Ball US8Ball 9Ball RivalReds Ice; do
  ballsLeft="contrast:0.9,0.9,0.985,0.98:4.5"
  shot "$level" "uniform:0.55,0.35,0.6,0.65:0.9" "colour:wood:0.25,0.3,0.31,0.9:0.8" "text:0.44,0.02,0.56,0.13" \
    "text:0.72,0.34,0.92,0.42" "colour:white:0.095,0.66,0.125,0.73:0.8" "${hudContrast[@]}" "$ballsLeft" \
    "${noWhitePlate[@]}"
done

# On a phone held upright, four seconds in, the play view has the player's
# ball in the middle of the screen: no card (the records, the countdown) covers it.
printf 'load UK8Ball\nseconds 4\n' >"$out/portrait.sim"
if onScreen "$out" 720x1280 "$game" --script "$out/portrait.sim" --screenshot "$out/Portrait.png" \
  --size 720x1280 --prefs "$out/portrait-prefs.json" --mute >"$out/Portrait.log" 2>&1; then
  echo "-- Portrait"
  "$check" "$out/Portrait.png" --size 720x1280 "colour:white:0.47,0.48,0.53,0.51:0.8" || failed=1
else
  echo "FAIL Portrait: the game did not play its script to the screenshot"
  cat "$out/Portrait.log"
  failed=1
fi

# The level's opening: landscape at 2 s beside the record panel and at 7 s
# beside the countdown's disc, upright at 3 s over the record panel and at 5.5 s
# over the disc taking its place, the rack of yellows and reds at the table's
# far end stays in view.
while read -r size at rack; do
  name="Opening$at-$size"
  printf 'load UK8Ball\nseconds %s\n' "$at" >"$out/$name.sim"
  if onScreen "$out" "$size" "$game" --script "$out/$name.sim" --screenshot "$out/$name.png" \
    --size "$size" --prefs "$out/opening-prefs.json" --mute </dev/null >"$out/$name.log" 2>&1; then
    echo "-- Opening at $at s, $size"
    "$check" "$out/$name.png" --size "$size" "colour:yellow:$rack:0.05" "colour:red:$rack:0.03" || failed=1
  else
    echo "FAIL Opening at $at s, $size: the game did not play its script to the screenshot"
    cat "$out/$name.log"
    failed=1
  fi
done <<'CASES'
1280x720 2 0.45,0.13,0.55,0.28
1280x720 7 0.45,0.13,0.55,0.28
720x1280 3 0.38,0.19,0.62,0.26
720x1280 5.5 0.38,0.19,0.62,0.26
CASES

# A foul under 9 Ball's night sky: the rules paint its figure black, and its
# pill, light under a dark colour, lets it read.
printf 'load 9Ball\nseconds 9\nplace PlayerBall 4.85 -0.9 7.5\nseconds 0.7\n' >"$out/foul.sim"
if onScreen "$out" 1280x720 "$game" --script "$out/foul.sim" --screenshot "$out/Foul.png" --size 1280x720 \
  --prefs "$out/foul-prefs.json" --mute >"$out/Foul.log" 2>&1; then
  echo "-- Foul"
  "$check" "$out/Foul.png" --size 1280x720 "contrast:0.025,0.265,0.1,0.32:4.5" || failed=1
else
  echo "FAIL Foul: the game did not play its script to the screenshot"
  cat "$out/Foul.log"
  failed=1
fi

# The frame-rate counter, switched on: its dark blue line reads on its light
# pill in the top-left corner, above the score's caption, which reads too.
printf 'pref set ShowFPS int 1\nload UK8Ball\nseconds 1\n' >"$out/counter.sim"
if onScreen "$out" 1280x720 "$game" --script "$out/counter.sim" --screenshot "$out/Counter.png" --size 1280x720 \
  --prefs "$out/counter-prefs.json" --mute >"$out/Counter.log" 2>&1; then
  echo "-- Counter"
  "$check" "$out/Counter.png" --size 1280x720 "contrast:0,0,0.13,0.022:4.5" "${hudContrast[0]}" || failed=1
else
  echo "FAIL Counter: the game did not play its script to the screenshot"
  cat "$out/Counter.log"
  failed=1
fi

# A phone held upright, 1080 px wide: the countdown's records card leaves the
# ball clear, and the controls a thumb uses span at least 48 px: the pause
# button and the joystick's knob in play, the first choice of a row and the
# Back button on the settings screen of the pause menu.
upright() {
  local name=$1 script=$2
  shift 2
  printf '%b' "$script" >"$out/$name.sim"
  if onScreen "$out" 1080x1920 "$game" --script "$out/$name.sim" --screenshot "$out/$name.png" \
    --size 1080x1920 --prefs "$out/$name-prefs.json" --mute >"$out/$name.log" 2>&1; then
    echo "-- $name"
    "$check" "$out/$name.png" --size 1080x1920 "$@" || failed=1
  else
    echo "FAIL $name: the game did not play its script to the screenshot"
    cat "$out/$name.log"
    failed=1
  fi
}
upright Upright 'load UK8Ball\nseconds 4\n' "colour:white:0.48,0.475,0.52,0.51:0.6" \
  "extent:0.8852,0.0125,0.9778,0.0646:48" "extent:0.4417,0.8214,0.5583,0.887:48"
upright UprightSettings 'load UK8Ball\nseconds 7\ntap togglePauseMenuButton\nframes 2\ntap settingsButton\nframes 2\n' \
  "extent:0.35,0.1734,0.63,0.2188:48" "extent:0.32,0.818,0.68,0.878:48"

# The results screen after a quick UK 8 Ball clear played by a script: the
# title, the figures of both columns and the final score on its badge.
cat >"$out/results.sim" <<'SCRIPT'
load UK8Ball
seconds 8.7
place YellowBall1 4.85 -0.9 7.5
place YellowBall2 -4.85 -0.9 7.5
place YellowBall3 4.95 -0.9 -2.375
place YellowBall4 -4.95 -0.9 -2.375
place YellowBall5 4.85 -0.9 -12.25
place YellowBall6 -4.85 -0.9 -12.25
seconds 1
place YellowBall7 4.85 -0.9 7.5
seconds 1
place BlackBall -4.85 -0.9 7.5
seconds 1
SCRIPT
if onScreen "$out" 1280x720 "$game" --script "$out/results.sim" --screenshot "$out/Results.png" \
  --size 1280x720 --prefs "$out/results-prefs.json" --mute >"$out/Results.log" 2>&1; then
  echo "-- Results"
  "$check" "$out/Results.png" --size 1280x720 "text:0.42,0.16,0.58,0.24" "text:0.4,0.25,0.49,0.55" \
    "text:0.7,0.25,0.76,0.49" "text:0.525,0.595,0.645,0.675" || failed=1
else
  echo "FAIL Results: the game did not play its script to the screenshot"
  cat "$out/Results.log"
  failed=1
fi

# The menu hidden: its tilt table from above, the cloth, the run's times in
# the top-left corner and the hint at the bottom.
printf 'frames 2\ntap toggleMainMenuButton\nframes 3\n' >"$out/table.sim"
if onScreen "$out" 1280x720 "$game" --script "$out/table.sim" --screenshot "$out/MenuTable.png" \
  --size 1280x720 --prefs "$out/table-prefs.json" --mute >"$out/MenuTable.log" 2>&1; then
  echo "-- MenuTable"
  "$check" "$out/MenuTable.png" --size 1280x720 "colour:green:0.42,0.55,0.58,0.8:0.85" "text:0.02,0.04,0.16,0.16" \
    "text:0.3,0.91,0.7,0.98" || failed=1
else
  echo "FAIL MenuTable: the game did not play its script to the screenshot"
  cat "$out/MenuTable.log"
  failed=1
fi

# A script is refused, before any window opens, with no screenshot to take,
# beside --scene, when it cannot be read, and for a bad line.
printf 'frames 1\nbogus\n' >"$out/bad.sim"
for args in "--script $out/results.sim" "--script $out/results.sim --screenshot $out/x.png --scene UK8Ball" \
  "--script $out/missing.sim --screenshot $out/x.png" "--script $out/bad.sim --screenshot $out/x.png"; do
  code=0
  # shellcheck disable=SC2086
  "$game" $args --prefs "$out/refused-prefs.json" --mute >"$out/refused.log" 2>&1 || code=$?
  if [ "$code" -ne 2 ] || ! grep -q . "$out/refused.log"; then
    echo "FAIL $args: exit $code, wanted 2 with a message"
    cat "$out/refused.log"
    failed=1
  fi
done
grep -q "^line 2: unknown command 'bogus'" "$out/refused.log" || { echo "FAIL a bad script line is not named"; failed=1; }

if [ "$failed" -ne 0 ]; then
  echo "screenshots kept in $out"
  exit 1
fi
rm -rf "$out"
