#!/usr/bin/env bash
# Renders each scene under a virtual display and checks what a player must see.
# Usage: smoke.sh CUELESS VISUAL_CHECK
# Regions are fractions of the picture from its top-left corner (see visual_check).
# On a failure the pictures are kept and their folder is printed.
set -uo pipefail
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
  if ! xvfb-run -a -s "-screen 0 1280x720x24" "$game" --screenshot "$png" --frames 30 --size 1280x720 \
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

# The sandbox table from the head end: sky above, floor at the sides, cloth
# below with the player's ball on it and the rack of yellows and reds beyond.
shot Sandbox "colour:blue:0,0,1,0.3:0.6" "colour:wood:0,0.5,0.1,0.7:0.6" "colour:green:0.3,0.6,0.7,1:0.85" \
  "colour:white:0.48,0.62,0.52,0.68:0.25" "colour:yellow:0.47,0.46,0.53,0.51:0.15" \
  "colour:red:0.46,0.46,0.54,0.5:0.08"

# The menu: its title, a blue mode button with its label, the floor around.
shot MainMenu "text:0.35,0.14,0.65,0.28" "colour:blue:0.19,0.38,0.37,0.5:0.7" "text:0.19,0.39,0.37,0.49" \
  "colour:wood:0,0.5,0.12,0.95:0.8"

# Each level half a second in, from above: the cloth (of whatever colour) in the
# middle of the table, the floor beside it, the clock at the top, the record
# panel's title on the left and the joystick's knob at the bottom left, above the shots.
for level in UK8Ball US8Ball 9Ball RivalReds Ice; do
  shot "$level" "uniform:0.47,0.35,0.58,0.65:0.9" "colour:wood:0.7,0.3,0.9,0.9:0.8" "text:0.44,0.02,0.56,0.13" \
    "text:0.2,0.26,0.4,0.42" "colour:white:0.095,0.66,0.125,0.73:0.8"
done

if [ "$failed" -ne 0 ]; then
  echo "screenshots kept in $out"
  exit 1
fi
rm -rf "$out"
