# Sourced by the window tests: runs a command on a virtual screen of its own.
# Usage: onScreen FOLDER WIDTHxHEIGHT COMMAND...
# The X authority lives in FOLDER, so xvfb-run makes and removes no folder of its own, and the
# server does not reset when the game disconnects: xvfb-run's own clean-up once failed at the
# end of a passing run under load (its exit 5 in place of the game's status).
onScreen() {
  local folder=$1 size=$2
  shift 2
  xvfb-run -a -f "$folder/xauthority" -s "-screen 0 ${size}x24 -noreset" "$@"
}
