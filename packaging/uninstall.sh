#!/usr/bin/env bash
# uninstall.sh LIST: removes what install.sh listed: the files, then the folders
# it made, deepest first, as long as nothing else has been put in them.
set -euo pipefail
list=$1
if [ ! -f "$list" ]; then
  echo "nothing to uninstall: $list is missing (make install writes it)" >&2
  exit 1
fi
while read -r path; do
  case $path in
    */) if rmdir "$path" 2>/dev/null; then echo "removed $path"; fi ;;
    *) rm -f "$path" && echo "removed $path" ;;
  esac
done <"$list"
rm -f "$list"
