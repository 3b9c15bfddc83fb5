#!/usr/bin/env bash
# The scenario runner from the outside: exit codes, messages, and a dump.
set -euo pipefail
bin="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(printf 'frames 2\nbogus 1\nkey q down\n' | "$bin" sim - 2>&1 >/dev/null) && fail "bad script ran"
[ "$(printf 'frames 2\nbogus 1\n' | "$bin" sim - >/dev/null 2>&1; echo $?)" = 2 ] || fail "bad script exit code"
grep -q "^line 2: unknown command 'bogus'" <<<"$out" || fail "no line 2 message: $out"
grep -q "^line 3: unknown key 'q'" <<<"$out" || fail "no line 3 message: $out"

code=0; printf 'frames 1\ntap nowhere\n' | "$bin" sim - >/dev/null 2>/tmp/sim_cli_err.$$ || code=$?
[ "$code" = 3 ] || fail "run-time error exit code $code"
grep -q "^line 2: " /tmp/sim_cli_err.$$ || fail "run-time error message"
rm -f /tmp/sim_cli_err.$$

code=0; "$bin" sim --fps 0 - </dev/null >/dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "bad option exit code $code"

dump=$(printf 'seconds 1\ndump\n' | "$bin" sim --fps 30 --screen 1080x1920 -)
grep -q '"frame":30' <<<"$dump" || fail "frame count in dump"
grep -q '"screenOrientation":"portrait"' <<<"$dump" || fail "portrait screen"

prefs=$(mktemp -d)
printf 'pref set Sound int 1\npref save\n' | "$bin" sim --prefs "$prefs/p.json" - >/dev/null
grep -q '"Sound"' "$prefs/p.json" || fail "prefs not written"
printf 'dump\n' | "$bin" sim --prefs "$prefs/p.json" - | grep -q '"Sound":1' || fail "prefs not read"

# A path that is no store is reported, named and left alone, and never waited on.
mkdir "$prefs/folder"
code=0; printf 'pref set Sound int 1\npref save\n' | timeout 20 "$bin" sim --prefs "$prefs/folder" - \
  >/dev/null 2>"$prefs/said" || code=$?
[ "$code" = 4 ] || fail "a folder as --prefs: exit $code: $(cat "$prefs/said")"
grep -q "$prefs/folder cannot be read (it is a folder)" "$prefs/said" || fail "folder message: $(cat "$prefs/said")"
[ -z "$(ls -A "$prefs/folder")" ] || fail "the folder was written into"
mkfifo "$prefs/fifo"
code=0; printf 'dump\n' | timeout 20 "$bin" sim --prefs "$prefs/fifo" - >/dev/null 2>"$prefs/said" || code=$?
[ "$code" = 0 ] || fail "a FIFO as --prefs: exit $code: $(cat "$prefs/said")"
grep -q "$prefs/fifo cannot be read" "$prefs/said" || fail "FIFO message: $(cat "$prefs/said")"

# A save that fails says so, and so does the exit status.
mkdir "$prefs/closed" && touch "$prefs/closed/blocker"
code=0; printf 'pref set Sound int 1\npref save\ndump\n' |
  "$bin" sim --prefs "$prefs/closed/blocker/p.json" - >/dev/null 2>"$prefs/said" || code=$?
[ "$code" = 4 ] || fail "a failed save: exit $code"
grep -q "could not save the preferences to $prefs/closed/blocker/p.json" "$prefs/said" || fail "save message"

# A script that cannot be read, a folder among them, is refused as a bad command line, and named.
for script in "$prefs/none.sim" "$prefs/folder"; do
  code=0; "$bin" sim "$script" >/dev/null 2>"$prefs/said" || code=$?
  [ "$code" = 2 ] && grep -q "cannot read $script" "$prefs/said" ||
    fail "$script as the script: exit $code: $(cat "$prefs/said")"
done

# Two games on one store, saving 300 records each at the same time, lose none of them.
for game in A B; do
  for i in $(seq 300); do printf 'pref set Record%s%d int %d\npref save\n' "$game" "$i" "$i"; done >"$prefs/$game"
done
"$bin" sim --prefs "$prefs/two.json" "$prefs/A" >/dev/null & first=$!
"$bin" sim --prefs "$prefs/two.json" "$prefs/B" >/dev/null || fail "the second of two games"
wait "$first" || fail "the first of two games"
kept=$(grep -c '"Record[AB][0-9]*"' "$prefs/two.json")
[ "$kept" = 600 ] || fail "two games on one store kept $kept of 600 records"

# A replay brings its own seed and frame rate: one given beside it is refused. A recording's
# path is checked before the first frame (the run here would take an hour), a replay that is no
# regular file is refused unread, and one that leaves its recorded states fails.
printf 'load UK8Ball\nseconds 2\n' | "$bin" sim --record "$prefs/r.rpl" - >/dev/null || fail "a recording"
for bad in "--replay $prefs/r.rpl --fps 30" "--replay $prefs/r.rpl --seed 3" \
  "--record $prefs/no/such/dir/r.rpl" "--record $prefs/folder" "--record /proc/r.rpl" \
  "--replay /dev/zero" "--replay $prefs/fifo"; do
  code=0
  # shellcheck disable=SC2086
  printf 'seconds 3600\n' | timeout 20 "$bin" sim $bad - >/dev/null 2>"$prefs/said" || code=$?
  [ "$code" = 2 ] && grep -q . "$prefs/said" || fail "$bad: exit $code: $(cat "$prefs/said")"
done
said=$(printf 'seconds 1\n' | "$bin" sim --record "$prefs/folder" - 2>&1) || true
grep -q "cannot record to $prefs/folder: it is a folder" <<<"$said" || fail "a folder as --record: $said"
sed 's/^fps 60$/fps 50/' "$prefs/r.rpl" >"$prefs/other.rpl"
code=0; printf '' | "$bin" sim --replay "$prefs/other.rpl" - >/dev/null 2>"$prefs/said" || code=$?
[ "$code" = 2 ] && grep -q "checksum" "$prefs/said" || fail "a replay changed by hand: exit $code"

# A key that is not UTF-8 is refused at the check, with its line.
code=0; printf 'frames 1\npref set \xff int 1\ndump\n' | "$bin" sim - >/dev/null 2>"$prefs/said" || code=$?
[ "$code" = 2 ] && grep -q "^line 2: pref key must be UTF-8" "$prefs/said" || fail "a non-UTF-8 key: exit $code"
rm -rf "$prefs"
echo "1 passed, 0 failed"
