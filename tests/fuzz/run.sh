#!/usr/bin/env bash
# Runs each fuzz target for SECONDS from its seed corpus in tests/fuzz/corpus and prints the
# executions it reached. New inputs go to BUILD/corpus, not into the repository.
# Usage: run.sh BUILD SECONDS
set -euo pipefail
build=$1
seconds=$2
status=0
for target in prefs_text sim_script replay; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/$target.log"
  echo "== $target: $seconds s"
  if ! "$build/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/${target}-" "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "FAIL $target: see $log"
    tail -40 "$log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
  echo "corpus: $(ls "$work" | wc -l) inputs"
done
exit $status
