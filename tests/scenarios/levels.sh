#!/usr/bin/env bash
# Each level from the menu button to the exit: it racks its balls, swoops,
# counts down, the ball answers the keys, the joystick and the jump, and the
# pause menu, its settings and controls screens, retry and exit all work.
# Usage: levels.sh CUELESS
set -uo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL $level: $*"; failed=1; }

# expect DUMP JQ WHAT: the dump numbered DUMP (from 1) satisfies JQ.
expect() {
  sed -n "$1p" "$dir/out" | jq -e "$2" >/dev/null || fail "$3 ($(sed -n "$1p" "$dir/out" | jq -c "$4" 2>/dev/null))"
}
ball='(.objects[] | select(.name == "PlayerBall"))'

run_level() {
  level=$1 button=$2 balls=$3
  # Dumps: 1 loaded, 2 swoop over, 3 countdown over, 4 keys, 5 joystick,
  # 6..25 the jump of a double tap on the joystick, 26 the jump key,
  # 27 paused, 28 settings, 29 sound off, 30 erase asked, 31 erased, 32 back,
  # 33 controls, 34 back, 35 retried, 36 menu.
  {
    # Through the menu's screens to the level's button.
    for b in $button; do echo "frames 2"; echo "tap $b"; done
    echo "frames 3"
    echo "dump"
    echo "seconds 5.1"
    echo "dump"
    echo "seconds 3.6"
    echo "dump"
    echo "axis 0 1"
    echo "seconds 1.5"
    echo "dump"
    echo "axis off"
    echo "place PlayerBall 0 -0.9 -7.45"
    echo "hold virtualJoystickGO 0 1"
    echo "seconds 1"
    echo "dump"
    echo "release virtualJoystickGO"
    echo "place PlayerBall 0 -0.9 -7.45"
    echo "frames 30"
    echo "tap virtualJoystickGO"
    echo "frames 3"
    echo "tap virtualJoystickGO"
    echo "frames 1"
    for _ in $(seq 20); do echo "frames 2"; echo "dump"; done
    echo "place PlayerBall 0 -0.9 -7.45"
    echo "frames 60"
    # A press counts only in a frame that holds a physics step: three in a row.
    for _ in 1 2 3; do echo "key space down"; echo "frames 1"; echo "key space up"; done
    echo "frames 2"
    echo "dump"
    echo "tap togglePauseMenuButton"
    echo "frames 2"
    echo "dump"
    echo "tap settingsButton"
    echo "frames 2"
    echo "dump"
    echo "tap soundToggle"
    echo "frames 2"
    echo "dump"
    echo "tap eraseRecordsButton"
    echo "frames 2"
    echo "dump"
    echo "tap resetPlayerPrefsButton"
    echo "frames 2"
    echo "dump"
    echo "tap settingsBackButton"
    echo "frames 2"
    echo "dump"
    echo "tap controlsButton"
    echo "frames 2"
    echo "dump"
    echo "tap controlsBackButton"
    echo "frames 2"
    echo "dump"
    echo "tap retryButton"
    echo "frames 3"
    echo "dump"
    echo "tap togglePauseMenuButton"
    echo "frames 2"
    echo "tap exitToMenuButton"
    echo "frames 3"
    echo "dump"
  } >"$dir/script"
  if ! "$bin" sim "$dir/script" >"$dir/out" 2>"$dir/err"; then
    fail "the script did not run: $(cat "$dir/err")"
    return
  fi
  racked="[.objects[] | select(.active and (.tag | test(\"Ball$\")))] | length"
  expect 1 ".scene == \"$level\" and ($racked) == $balls" "racks $balls balls" "{scene, racked: ($racked)}"
  expect 1 '.ui.highScoreLevelCanvas.shown and (.ui.pauseMenuCanvas.shown | not) and (.ui.countdownCanvas.shown | not)' \
    "opens with the record panel alone" '.ui.highScoreLevelCanvas'
  expect 1 '.state.LevelManager.countdownDone == false and (.state | has("StartBreak"))' "waits for the countdown" '.state.LevelManager'
  expect 2 '.ui.countdownText.shown and .state.LevelManager.countdownDone == false and .camera.pos[1] < 3' \
    "swoops down and counts down" '{camera, c: .ui.countdownText}'
  expect 3 '.state.LevelManager.countdownDone and (.state | has("StartBreak") | not)' "ends the countdown, rack gone" \
    '.state.LevelManager.countdownDone'
  expect 4 "$ball | .vel[2] > 4.5 and (.vel[0] | fabs) < 0.2" "moves forward under the keys" "$ball | .vel"
  if [ "$level" != Ice ]; then
    expect 4 "$ball | .vel[2] < 7.5" "keeps a controllable speed" "$ball | .vel"
  fi
  expect 5 "$ball | .vel[2] > 2 and .pos[2] > -7" "moves forward under the joystick" "$ball | {pos, vel}"
  expect 6 "$ball | .vel[1] > 1" "jumps on a double tap of the joystick" "$ball | .vel"
  # Its centre rises more than a ball's diameter (0.5715) from y = -0.9.
  peak=$(sed -n '6,25p' "$dir/out" | jq -s "map($ball | .pos[1]) | max")
  jq -e -n "$peak > -0.9 + 0.6" >/dev/null || fail "jumps clear of a ball (peak at $peak)"
  expect 26 "$ball | .vel[1] > 2" "jumps on the jump key" "$ball | .vel"
  expect 27 '.timeScale == 0 and .ui.pauseMenuCanvas.shown and .ui.highScoreLevelCanvas.shown and (.ui.virtualJoystickGO.shown | not)' \
    "pauses" '{timeScale, p: .ui.pauseMenuCanvas}'
  expect 28 '.ui.settingsCanvas.shown and (.ui.pauseMenuCanvas.shown | not) and .timeScale == 0' "opens the settings" \
    '.ui.settingsCanvas'
  expect 29 '.prefs.Sound == 1 and .volume == 0 and .ui.soundToggle.value == 1' "turns the sound off" '{volume, prefs}'
  expect 30 '.ui.resetPlayerPrefsButton.shown and (.ui.eraseRecordsButton.shown | not) and .prefs.Sound == 1' \
    "asks before erasing" '.ui.resetPlayerPrefsButton'
  expect 31 '(.prefs | has("Sound") | not) and .ui.eraseRecordsButton.shown' "erases on the second tap" '.prefs'
  expect 32 '.ui.pauseMenuCanvas.shown and (.ui.settingsCanvas.shown | not) and .ui.highScoreLevelCanvas.shown' \
    "comes back to the pause menu" '.ui.pauseMenuCanvas'
  expect 33 '.ui.controlsCanvas.shown and (.ui.pauseMenuCanvas.shown | not)' "opens the controls" '.ui.controlsCanvas'
  expect 34 '.ui.pauseMenuCanvas.shown and (.ui.controlsCanvas.shown | not)' "closes the controls" '.ui.controlsCanvas'
  expect 35 ".scene == \"$level\" and .timeScale == 1 and .state.LevelManager.levelTime == 0 and ($racked) == $balls" \
    "retries" '{scene, timeScale}'
  expect 36 '.scene == "MainMenu" and .buildIndex == 0 and .ui.mainMenuCanvas.shown' "exits to the menu" '.scene'
}

run_level UK8Ball "playButton eightBallUKButton" 15
run_level US8Ball "playButton eightBallUSButton" 15
run_level 9Ball "playButton us9BallButton" 9
run_level RivalReds "extraButton rivalRedsButton" 15
run_level Ice "extraButton ice8BallButton" 15
exit $failed
