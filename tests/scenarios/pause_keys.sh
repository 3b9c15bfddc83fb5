#!/usr/bin/env bash
# Escape pauses a level and, with the pause menu up, resumes it.
set -euo pipefail
bin="$1"
states=$(printf 'load UK8Ball\nseconds 6\nkey escape down\nframes 1\nkey escape up\nframes 1\ndump\nkey escape down\nframes 1\nkey escape up\nframes 2\ndump\n' |
  "$bin" sim - | python3 -c '
import json, sys
for line in sys.stdin:
    d = json.loads(line)
    print(d["timeScale"], d["ui"]["pauseMenuCanvas"]["shown"])')
expected=$'0.0 True\n1.0 False'
[ "$states" = "$expected" ] || { echo "FAIL: pause by Escape gave: $states" >&2; exit 1; }
echo "1 passed, 0 failed"
