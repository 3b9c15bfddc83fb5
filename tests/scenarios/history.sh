#!/usr/bin/env bash
# The run history, seen from outside: each records screen's chart shows the seeded runs of its
# mode (none, one, two, the last 500 of more), skips a damaged line and says so once, and an
# erase of the records clears it.
# Usage: history.sh CUELESS
bin="$1"
source "$(dirname "$0")/lib/checks.bash"
# run SEEDING...: a fresh store and history, the seeding lines, then the menu's records screen.
run() {
  rm -rf "$dir/data"
  { printf '%s\n' "$@"; echo "load 0"; echo "tap playButton"; echo "frames 2"; echo "tap highScoresButton"
    echo "frames 2"; echo "dump"; } >"$dir/script"
  if ! "$bin" sim --prefs "$dir/data/prefs.json" "$dir/script" >"$dir/out" 2>"$dir/err"; then
    fail "the script did not run: $(cat "$dir/err")"
    return 1
  fi
}
chart='{score: .ui.scoreChartUK8Ball, time: .ui.timeChartUK8Ball.points, chart: .ui.runsChartUK8Ball.shown, none: .ui.noRunsUK8BallText}'

no_runs() {
  case=no_runs
  run || return
  expect 1 '[.ui | to_entries[] | select(.value.points != null) | .value.points | length] == [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
    "no mode has points (score and time)" '[.ui | to_entries[] | select(.value.points != null) | .value.points]'
  expect 1 '(.ui.runsChartUK8Ball.shown | not) and .ui.noRunsUK8BallText.shown and
    .ui.noRunsUK8BallText.text == "Play a level to see your runs here"' "says there are no runs" "$chart"
}

one_run() {
  case=one_run
  run "history add UK8Ball 250 70.5" || return
  expect 1 '.ui.scoreChartUK8Ball.points == [250] and .ui.timeChartUK8Ball.points == [70.5] and
    .ui.scoreChartUK8Ball.marked == 0 and .ui.runsChartUK8Ball.shown and .ui.noRunsUK8BallText.text == "" and
    .ui.scoreChartUK8Ball.trend == []' \
    "draws the one run, marked" "$chart"
  expect 1 '.ui.scoreChartUK8Ball.bands == [[100, 200], [200, 300], [300, 400]] and
    .ui.timeChartUK8Ball.bands == [[0, 60], [60, 75], [75, 100]]' "bands at the thresholds" "$chart"
  expect 1 '.ui.scoreChartUS8Ball.points == [] and (.ui.runsChartUS8Ball.shown | not)' \
    "leaves the other modes empty" '.ui.scoreChartUS8Ball'
}

two_runs() {
  case=two_runs
  run "history add US8Ball 320 55.5" "history add US8Ball 410 130" || return
  expect 1 '.ui.scoreChartUS8Ball.points == [320, 410] and .ui.timeChartUS8Ball.points == [55.5, 130] and
    .ui.scoreChartUS8Ball.marked == 1 and .ui.timeChartUS8Ball.marked == 1' "draws both, the better marked" \
    '{s: .ui.scoreChartUS8Ball, t: .ui.timeChartUS8Ball}'
  expect 1 '.ui.scoreChartUS8Ball.range == [0, 410] and .ui.timeChartUS8Ball.range == [0, 130]' \
    "the ranges take in every run" '{s: .ui.scoreChartUS8Ball.range, t: .ui.timeChartUS8Ball.range}'
  expect 1 '.ui.runsSummaryUS8BallText.text == "2 runs, best 410 in 130 s"' "says the count and the best" \
    '.ui.runsSummaryUS8BallText'
}

# 505 seeded runs: the first five drop off. The runner's spread: score 40 + (53 k mod 320).
last_500() {
  case=last_500
  run "history fill 9Ball 505" || return
  expect 1 '(.ui.scoreChartUK8Ball.points | length) == 0 and (.ui.scoreChart9Ball.points | length) == 500 and
    .ui.scoreChart9Ball.points[0] == 305 and .ui.scoreChart9Ball.points[499] == 192 and
    (.ui.timeChart9Ball.points | length) == 500 and (.ui.scoreChart9Ball.trend | length) == 500' "keeps the last 500" \
    '{n: (.ui.scoreChart9Ball.points | length), first: .ui.scoreChart9Ball.points[0], last: .ui.scoreChart9Ball.points[-1]}'
}

damaged_line() {
  case=damaged_line
  run "history add UK8Ball 150 80" 'history damage {"mode":"UK8Ball","score":' "history add UK8Ball 200 70" || return
  expect 1 '.ui.scoreChartUK8Ball.points == [150, 200]' "skips the damaged line" "$chart"
  local said
  said=$(grep -c "skipped a damaged line of the run history" "$dir/err")
  [ "$said" -eq 1 ] || fail "said the damaged line $said times: $(cat "$dir/err")"
}

erased() {
  case=erased
  rm -rf "$dir/data"
  { echo "history add UK8Ball 250 70"; echo "load 0"; echo "tap settingsButton"; echo "frames 2"
    echo "tap eraseRecordsButton"; echo "frames 2"; echo "tap resetPlayerPrefsButton"; echo "frames 2"
    echo "load 0"; echo "dump"; } >"$dir/script"
  "$bin" sim --prefs "$dir/data/prefs.json" "$dir/script" >"$dir/out" 2>"$dir/err" ||
    { fail "the script did not run: $(cat "$dir/err")"; return; }
  expect 1 '.ui.scoreChartUK8Ball.points == []' "the erase clears the runs" "$chart"
  [ ! -s "$dir/data/runs.jsonl" ] || fail "the history file still holds: $(cat "$dir/data/runs.jsonl")"
}

bad_scripts() {
  case=bad_scripts
  local line
  for line in "history add Snooker 100 60" "history add UK8Ball 1.5 60" "history add UK8Ball 100 -1" \
    "history fill UK8Ball 0" "history fill UK8Ball 10001" "history damage" "history trim"; do
    echo "$line" >"$dir/script"
    "$bin" sim "$dir/script" >/dev/null 2>"$dir/err"
    local code=$?
    [ "$code" -eq 2 ] || fail "'$line' exits $code, not 2"
  done
}

for t in no_runs one_run two_runs last_500 damaged_line erased bad_scripts; do finish "$t"; done
echo "history: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
