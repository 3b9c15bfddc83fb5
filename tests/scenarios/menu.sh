#!/usr/bin/env bash
# The menu: its screens lead to the levels and back, its music follows the
# stored flag, and its tilt table is played and cleared: the clock starts at
# the first hide, the black is on after the seventh yellow, the run's time and
# the best time are shown and stored, and a fresh menu follows six seconds
# later. An exit from a paused level gives a running menu table. The arrow
# keys tilt the table, taps within one frame too.
# Usage: menu.sh CUELESS
bin="$1"
source "$(dirname "$0")/lib/checks.bash"
run() {
  if ! "$bin" sim --prefs "$dir/prefs.json" "$dir/script" >"$dir/out" 2>"$dir/err"; then
    fail "the script did not run: $(cat "$dir/err")"
    return 1
  fi
}
ball='(.objects[] | select(.name == "MenuBall"))'
# The corner and side pockets, a ball's width inside each mouth.
pockets=("4.85 -0.9 7.5" "-4.85 -0.9 7.5" "4.95 -0.9 -2.375" "-4.95 -0.9 -2.375" "4.85 -0.9 -12.25"
  "-4.85 -0.9 -12.25" "4.85 -0.9 7.5")

screens() {
  case=screens
  # Dumps: 1 start, 2 play, 3 records, 4 back to play, 5 back to main,
  # 6 extra, 7 extra records, 8 back, 9 back, 10 controls, 11 back,
  # 12 settings, 13 back, 14 music off, 15 a level from the play screen.
  {
    echo "frames 2"; echo "dump"
    for b in playButton highScoresButton highScoresBackButton playBackButton extraButton extraHighScoresButton \
      extraHighScoresBackButton extraBackButton controlsButton controlsBackButton settingsButton settingsBackButton \
      musicToggle; do
      echo "tap $b"; echo "frames 2"; echo "dump"
    done
    echo "tap playButton"; echo "frames 2"; echo "tap us9BallButton"; echo "frames 3"; echo "dump"
  } >"$dir/script"
  rm -f "$dir/prefs.json"
  run || return
  shown() { echo "([.ui | to_entries[] | select(.key | test(\"^main[A-Za-z]*Canvas$\")) | select(.value.shown) | .key] | sort) == ($1 | sort)"; }
  expect 1 "$(shown '["mainInfoCanvas","mainMenuCanvas"]') and .prefs.mainMenuMusic == 0 and .timeScale == 1" \
    "opens on the main screen with music on" '{prefs, ui: .ui.mainMenuCanvas}'
  expect 1 '[.sounds[] | select(.kind == "play" and .clip == "menuMusic")] | length > 0' "plays the music" '.sounds'
  expect 1 '.prefs.MainMenuBestTime == 999 and .ui.bestScoreUK8BallText.text == "-" and .ui.finishShotsIceText.text == "-"' \
    "writes the record defaults in the menu" '.prefs'
  local k=2
  for want in mainPlayMenuCanvas mainHighScoresCanvas mainPlayMenuCanvas mainMenuCanvas mainExtraMenuCanvas \
    mainExtraHighScoresCanvas mainExtraMenuCanvas mainMenuCanvas mainControlsCanvas mainMenuCanvas \
    mainSettingsCanvas mainMenuCanvas; do
    # The settings card spans the screen and a records card reaches the hint's foot: the hint steps
    # aside under them.
    hint='"mainInfoCanvas",'
    case $want in mainSettingsCanvas | mainHighScoresCanvas | mainExtraHighScoresCanvas) hint='' ;; esac
    expect $k "$(shown "[$hint\"$want\"]")" "dump $k shows $want alone" \
      '[.ui | to_entries[] | select(.key | test("Canvas$")) | select(.value.shown) | .key]'
    k=$((k + 1))
  done
  expect 14 '.prefs.mainMenuMusic == 1 and (.ui.musicToggle.on | not) and ([.sounds[] | select(.kind == "stop")] | length > 0)' \
    "turns the music off" '{m: .prefs.mainMenuMusic, s: .sounds}'
  expect 15 '.scene == "9Ball"' "starts a level from the play screen" '.scene'
}

keys() {
  case=keys
  # The keys alone: Tab to the first button, Enter to press it, Escape back.
  press() { echo "key $1 down"; echo "frames 2"; echo "key $1 up"; echo "frames 2"; }
  { echo "frames 2"; press tab; press enter; echo "dump"; press escape; echo "dump"; } >"$dir/script"
  run || return
  shown() { echo "([.ui | to_entries[] | select(.key | test(\"^main[A-Za-z]*Canvas$\")) | select(.value.shown) | .key] | sort) == ($1 | sort)"; }
  expect 1 "$(shown '["mainInfoCanvas","mainPlayMenuCanvas"]')" "Tab and Enter open the play screen" \
    '[.ui | to_entries[] | select(.key | test("Canvas$")) | select(.value.shown) | .key]'
  expect 2 "$(shown '["mainInfoCanvas","mainMenuCanvas"]')" "Escape goes back to the main screen" \
    '[.ui | to_entries[] | select(.key | test("Canvas$")) | select(.value.shown) | .key]'
}

tilt_table() {
  case=tilt_table
  # Dumps: 1 hidden, 2 rolled by the tilt, 3 menu shown again (the ball
  # rests), 4 six yellows down, 5 the seventh down, 6 the next frame,
  # 7 the black down, 8 six seconds on, 9 a slower run cleared.
  {
    echo "frames 2"
    # The frame after the hide turns the screen.
    echo "tap toggleMainMenuButton"; echo "frames 3"; echo "dump"
    echo "tilt 0 0.3 -0.95"; echo "seconds 1"; echo "dump"
    echo "tilt 0 0 -1"
    echo "tap toggleMainMenuButton"; echo "frames 2"; echo "tilt 0.5 0 -0.85"; echo "seconds 0.5"; echo "dump"
    echo "tilt 0 0 -1"
    echo "tap toggleMainMenuButton"; echo "frames 2"
    for k in 1 2 3 4 5 6; do echo "place YellowBall$k ${pockets[$((k - 1))]}"; echo "seconds 1"; done
    echo "dump"
    echo "place YellowBall7 ${pockets[6]}"; echo "frames 40"; echo "dump"
    echo "frames 1"; echo "dump"
    echo "place BlackBall -4.85 -0.9 7.5"; echo "seconds 1"; echo "dump"
    echo "seconds 6"; echo "dump"
    echo "tap toggleMainMenuButton"; echo "frames 2"; echo "seconds 20"
    for k in 1 2 3 4 5 6 7; do echo "place YellowBall$k ${pockets[$((k - 1))]}"; echo "seconds 1"; done
    echo "place BlackBall -4.85 -0.9 7.5"; echo "seconds 1"; echo "dump"
  } >"$dir/script"
  rm -f "$dir/prefs.json"
  run || return
  expect 1 '.state.MainMenu.menuIsShowing == false and .state.MainMenu.timeStarted and .screenOrientation == "portrait"' \
    "hides the menu, starts the clock, turns to portrait" '.state.MainMenu'
  expect 1 '.ui.mainMenuHighScoreCanvas.shown and .ui.accelerometerText.shown and (.ui.mainInfoCanvas.shown | not)' \
    "shows the table's panels" '.ui.mainMenuHighScoreCanvas'
  expect 2 "$ball | .vel[2] > 2 and .pos[2] > -7" "rolls up the table under the tilt" "$ball | {pos, vel}"
  expect 3 "$ball | (.vel[0] | fabs) < 0.5" "rests while the menu shows" "$ball | .vel"
  expect 4 '.state.MainMenu.ballsLeft == 1 and (.state.MainMenu.onBlack | not)' "counts the yellows" '.state.MainMenu'
  expect 5 '.state.MainMenu.ballsLeft == 0' "counts the seventh" '.state.MainMenu'
  expect 6 '.state.MainMenu.onBlack' "puts the black on" '.state.MainMenu'
  expect 7 '.state.MainMenu.mainMenuFinishTime > 8 and .state.MainMenu.mainMenuFinishTime < 10' \
    "times the run from the first hide" '.state.MainMenu'
  expect 7 '(.state.MainMenu.mainMenuFinishTime * 100 | round / 100 | tostring) == .ui.mainMenuFinishTimeText.text and .ui.mainMenuBestTimeText.text == .ui.mainMenuFinishTimeText.text' \
    "shows the run as the best time" '{f: .ui.mainMenuFinishTimeText.text, b: .ui.mainMenuBestTimeText.text}'
  expect 7 '.prefs.MainMenuBestTime == .state.MainMenu.mainMenuFinishTime' "stores the best time" '.prefs.MainMenuBestTime'
  expect 7 '[.sounds[] | select(.clip == "applauseCheer")] | length == 1' "applauds" '[.sounds[].clip]'
  jq -e -s '.[6].prefs.MainMenuBestTime as $best | .[7] | .state.MainMenu.ballsLeft == 7 and .state.MainMenu.menuIsShowing
    and (.state.MainMenu.timeStarted | not) and .prefs.MainMenuBestTime == $best
    and .ui.mainMenuBestTimeText.text == ($best * 100 | round / 100 | tostring)' "$dir/out" >/dev/null ||
    fail "starts a fresh menu that shows the best time"
  jq -e -s '.[6].prefs.MainMenuBestTime as $best | .[8] | .state.MainMenu.mainMenuFinishTime > 25
    and .prefs.MainMenuBestTime == $best and .ui.mainMenuBestTimeText.text == ($best * 100 | round / 100 | tostring)' \
    "$dir/out" >/dev/null || fail "a slower run keeps the best time"
  # The best time was saved by the game itself: it is in the file.
  jq -e '.MainMenuBestTime < 10' "$dir/prefs.json" >/dev/null || fail "the best time is not on disk"
}

exit_from_pause() {
  case=exit_from_pause
  {
    echo "frames 2"; echo "tap playButton"; echo "frames 2"; echo "tap eightBallUKButton"; echo "frames 3"
    echo "tap togglePauseMenuButton"; echo "frames 2"; echo "tap exitToMenuButton"; echo "frames 3"; echo "dump"
    echo "tap toggleMainMenuButton"; echo "frames 2"; echo "tilt 0.3 0 -0.95"; echo "seconds 1"; echo "dump"
  } >"$dir/script"
  rm -f "$dir/prefs.json"
  run || return
  expect 1 '.scene == "MainMenu" and .timeScale == 1' "runs the menu at time scale 1" '{scene, timeScale}'
  expect 2 "$ball | .vel[0] > 2" "rolls the ball on the table" "$ball | .vel"
}

arrow_keys() {
  case=arrow_keys
  # With no accelerometer the arrow keys tilt the table, at once after the
  # hide: Up rolls the ball up the table (+z), Right across it (+x).
  { echo "frames 2"; echo "tap toggleMainMenuButton"; echo "frames 3"; echo "dump"
    echo "key up down"; echo "seconds 0.5"; echo "dump"; echo "key up up"
    echo "key right down"; echo "seconds 0.5"; echo "dump"; } >"$dir/script"
  rm -f "$dir/prefs.json"
  run || return
  local z0 x0
  z0=$(sed -n 1p "$dir/out" | jq "$ball.pos[2]")
  x0=$(sed -n 1p "$dir/out" | jq "$ball.pos[0]")
  expect 2 "$ball.pos[2] > $z0 + 0.2" "Up rolls the ball up the table within half a second" "$ball.pos"
  expect 3 "$ball.pos[0] > $x0 + 0.2" "Right rolls it across" "$ball.pos"
}

arrow_taps() {
  case=arrow_taps
  # A player's quick taps often go down and up between two frames: hidden by
  # Escape after the menu has been up a while, one such tap of Up nudges the
  # ball up the table, and two of Right across it.
  { echo "seconds 2"; echo "key escape down"; echo "key escape up"; echo "frames 3"; echo "dump"
    echo "key up down"; echo "key up up"; echo "seconds 0.5"; echo "dump"
    echo "key right down"; echo "key right up"; echo "frames 1"
    echo "key right down"; echo "key right up"; echo "seconds 0.5"; echo "dump"; } >"$dir/script"
  rm -f "$dir/prefs.json"
  run || return
  local x0
  x0=$(sed -n 2p "$dir/out" | jq "$ball.pos[0]")
  expect 1 '.ui.mainMenuCanvas.shown == false' "Escape hides the menu" '.ui.mainMenuCanvas'
  expect 2 "$ball.pos[2] > -7.45 + 0.1 and $ball.vel[2] > 0.2" "a tap of Up nudges the ball up the table" "$ball | {pos, vel}"
  expect 3 "$ball.pos[0] > $x0 + 0.1" "taps of Right nudge it across" "$ball.pos"
}

finish screens
finish keys
finish arrow_keys
finish arrow_taps
finish tilt_table
finish exit_from_pause
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
