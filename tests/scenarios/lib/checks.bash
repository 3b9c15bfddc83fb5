# What the menu and history scenarios share, sourced after `bin` is set: a scratch folder, the
# tally of cases and the check of one dump. Each script brings its own `run`.
set -uo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
passed=0
fail() { echo "FAIL $case: $*"; failed=$((failed + 1)); }

# expect DUMP JQ WHAT SHOW: the dump numbered DUMP (from 1) satisfies JQ.
expect() {
  sed -n "$1p" "$dir/out" | jq -e "$2" >/dev/null || fail "$3 ($(sed -n "$1p" "$dir/out" | jq -c "$4" 2>/dev/null))"
}
# finish CASE: runs the case and counts it passed when it failed nothing.
finish() {
  local before=$failed
  "$@"
  [ "$failed" -eq "$before" ] && passed=$((passed + 1))
}
