#!/usr/bin/env bash
# The desktop program's command line: help, version and refusals need no window.
# Usage: cli.sh CUELESS [VISUAL_CHECK]
set -uo pipefail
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

expect 0 "--help" "$game" --help
grep -q -- "--screenshot" "$said" || { echo "FAIL --help does not list --screenshot"; failed=1; }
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

exit $failed
