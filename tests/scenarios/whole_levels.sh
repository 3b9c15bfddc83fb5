#!/usr/bin/env bash
# Each mode played from the countdown to the results screen, three times on
# one preference file: a first run, a worse one and a better one. The results
# and the records are checked against the finish rules by results_check.py.
# Usage: whole_levels.sh CUELESS
set -uo pipefail
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# The script of one run: lines marked #[run,...] are kept for the runs named,
# and #watch N becomes N single frames, each dumped.
script_for() {
  awk -v run="$2" '
    /^#watch / { for (i = 0; i < $2; ++i) print "frames 1\ndump"; next }
    /^#\[/ {
      n = split(substr($1, 3, length($1) - 3), runs, ",")
      for (i = 1; i <= n; ++i) if (runs[i] == run) { sub(/^#\[[^]]*\] */, ""); print }
      next
    }
    { print }' "$1"
}

for mode in UK8Ball US8Ball 9Ball RivalReds Ice; do
  prefs="$dir/$mode.json"
  for run in base worse better; do
    script_for "$here/levels/$mode.sim" "$run" >"$dir/$mode-$run.sim"
    if ! "$bin" sim --seed 1 --prefs "$prefs" "$dir/$mode-$run.sim" >"$dir/$mode-$run.out" 2>"$dir/err"; then
      echo "FAIL $mode $run: the script did not run: $(cat "$dir/err")"
      failed=1
      continue 2
    fi
  done
  python3 "$here/results_check.py" "$mode" "$dir/$mode-base.out" "$dir/$mode-worse.out" \
    "$dir/$mode-better.out" || failed=1
  # Each finish appended its run to the history beside the store, in order, as the results show it.
  shown=$(for run in base worse better; do tail -n 1 "$dir/$mode-$run.out" | jq -r '.ui.finishFinalScoreText.text'; done)
  kept=$(jq -r --arg m "$mode" 'select(.mode == $m) | .score' "$dir/runs.jsonl")
  if [ "$shown" != "$kept" ]; then
    echo "FAIL $mode: the history holds $(echo $kept) for the finishes $(echo $shown)"
    failed=1
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
