#!/bin/bash
# The racked level in play beside the two 3D pool games in Debian, foobillardplus and billard-gl
# (unrelated projects, run as they are installed), each counted by Mesa's own frame counter:
# GALLIUM_HUD's fps, written out once a second, on Xvfb's llvmpipe, at each size and thread count,
# all in one sitting (docs/PERFORMANCE.md, the peers). A peer that is not installed is skipped,
# and said so.
#   bash scripts/bench-peers.sh BUILD   (make bench-peers)
# PEER_SECONDS (20) a run, of which the first PEER_WARMUP (6) are start-up; PEER_SIZES
# ("1280x720 1920x1080"); PEER_THREADS ("2 <cores>").
set -u
build=${1:-build}
seconds=${PEER_SECONDS:-20}
warmup=${PEER_WARMUP:-6}
sizes=${PEER_SIZES:-"1280x720 1920x1080"}
threads=${PEER_THREADS:-"2 $(nproc)"}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Where each game is, or nothing when it is not installed.
where() {
  case $1 in
    cueless) [ -x "$build/cueless" ] && echo "$build/cueless" ;;
    *) command -v "$1" || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; } ;;
  esac
}

four_by_three() { echo "$((${1#*x} * 4 / 3))x${1#*x}"; }

# The game in play at WIDTHxHEIGHT: ours racked and played by its autopilot at 60 fps; foobillardplus
# with the computer on both sides; billard-gl as it opens (its table and balls behind the title),
# in a 4:3 window as high as asked (the width is its settings file's eighth line).
game_command() {
  local game=$1 path=$2 size=$3 home=$4
  case $game in
    cueless)
      # At the game's faster frame-rate setting (60; 30 is its default), as the peers run unlimited.
      printf '{\n  "FPS": 1\n}\n' > "$home/prefs.json"
      echo "$path --size $size --scene UK8Ball --autopilot --mute --no-ads --prefs $home/prefs.json" ;;
    foobillardplus) echo "$path --geometry $size --player1 ai --player2 ai --8ball" ;;
    billard-gl)
      printf '2\n1\n2\n7\n0.4\n0\n0\n%s\n16\n0\n1\n3\n0\n0\n1\n2\n0\n0.5\n0.5\nName%%1\nName%%2\nName\n' \
        "$(four_by_three "$size" | cut -dx -f1)" > "$home/.BillardGL.conf.v7"
      echo "$path" ;;
  esac
}

# One run under its own X server: the game's window size and its frames a second, once a second.
run() {
  local game=$1 path=$2 size=$3 cores=$4 dir=$5
  rm -rf "$dir" && mkdir -p "$dir/home" "$dir/hud"
  local cmd screen="${size}x24"
  cmd=$(game_command "$game" "$path" "$size" "$dir/home")
  [ "$game" = billard-gl ] && screen="$(four_by_three "$size")x24"
  # foobillardplus stops at start without USER.
  HOME="$dir/home" USER=${USER:-player} LP_NUM_THREADS=$cores GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 \
    GALLIUM_HUD_DUMP_DIR="$dir/hud" SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
    xvfb-run -a -s "-screen 0 $screen" bash -c '
      $1 > "$2/log" 2>&1 &
      pid=$!
      sleep "$3"
      xwininfo -root -tree | grep -oE "[0-9]+x[0-9]+\+[0-9]+\+[0-9]+" | sort -t x -k1,1n | tail -1 > "$2/window"
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null' _ "$cmd" "$dir" "$seconds"
  [ -s "$dir/hud/fps" ]
}

# A run, once more if the game drew nothing (another X server may have taken the display number
# at the same moment): prints its row, frames a second after the warm-up as median (lowest-highest).
measure() {
  local game=$1 path=$2 size=$3 cores=$4
  local dir="$scratch/$game-$size-$cores"
  if ! run "$@" "$dir" && ! run "$@" "$dir"; then
    cp "$dir/log" "/tmp/bench-peers-$game-$size-$cores.log"
    printf '| %s | %s | %s | no frames counted (its output: /tmp/bench-peers-%s-%s-%s.log) |\n' \
      "$game" "$size" "$cores" "$game" "$size" "$cores"
    return
  fi
  local window
  window=$(cut -d+ -f1 "$dir/window" 2>/dev/null)
  tail -n +"$((warmup + 1))" "$dir/hud/fps" | sort -n | awk -v g="$game" -v s="$size" -v w="${window:-?}" -v c="$cores" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { printf "| %s | %s | %s | too short a run |\n", g, s, c; exit }
      printf "| %s | %s (window %s) | %s | %.1f (%.1f-%.1f) |\n", g, s, w, c, v[int((NR + 1) / 2)], v[1], v[NR]
    }'
}

echo "| game | size | llvmpipe threads | frames a second: median (lowest-highest) |"
echo "|---|---|---|---|"
for game in cueless foobillardplus billard-gl; do
  path=$(where "$game")
  if [ -z "$path" ]; then
    if [ "$game" = cueless ]; then why="not built in $build (make build)"; else why="not installed (apt-get install $game)"; fi
    echo "skipped $game: $why" >&2
    continue
  fi
  for size in $sizes; do
    for cores in $threads; do measure "$game" "$path" "$size" "$cores"; done
  done
done
