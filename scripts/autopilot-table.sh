#!/usr/bin/env bash
# Plays `cueless demo` and writes its summary table into docs/AUTOPILOT.md, between the
# demo-table markers, so that the doc quotes what the demo prints.
# usage: autopilot-table.sh CUELESS [DEMO OPTIONS...]   (default options: --seeds 30)
set -euo pipefail

CUELESS=${1:?the cueless binary}
shift
[ $# -gt 0 ] || set -- --seeds 30
DOC=$(dirname "$0")/../docs/AUTOPILOT.md
BEGIN='<!-- demo-table begin -->'
END='<!-- demo-table end -->'

grep -qxF "$BEGIN" "$DOC" && grep -qxF "$END" "$DOC" || { echo "$DOC: no demo-table markers" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out" "$out.doc"' EXIT
# A run left uncleared makes the demo exit 1; the table still says so.
status=0
"$CUELESS" demo "$@" >"$out" || status=$?
[ "$status" -le 1 ] || { echo "cueless demo failed (exit $status)" >&2; exit "$status"; }
table=$(sed -n '/^| mode |/,$p' "$out")
[ -n "$table" ] || { echo "cueless demo printed no table" >&2; exit 1; }

TABLE=$table ARGS="$*" awk -v begin="$BEGIN" -v end="$END" '
  $0 == begin { print; print "`cueless demo " ENVIRON["ARGS"] "`:"; print ""; print ENVIRON["TABLE"]; skip = 1; next }
  $0 == end { skip = 0 }
  !skip
' "$DOC" >"$out.doc"
cat "$out.doc" >"$DOC"  # keeps the doc's own mode, not the temporary file's
grep -m1 'runs cleared' "$out"
