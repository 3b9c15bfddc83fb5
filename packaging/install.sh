#!/usr/bin/env bash
# install.sh BUILD PREFIX [LIST]: installs BUILD into PREFIX (under $DESTDIR when
# set) and adds to LIST (default BUILD/installed_files.txt) every file it wrote
# and every folder it made (these end in /), so that uninstall.sh takes away
# exactly that. The list is kept apart from CMake's install_manifest.txt, which
# every cpack run rewrites.
set -euo pipefail
build=$1
prefix=${2%/}
list=${3:-$build/installed_files.txt}
destdir=${DESTDIR:-}
destdir=${destdir%/}
top="$destdir$prefix"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The folders there before: the nearest existing folder above the tree, and the tree.
existing=$top
while [ ! -d "$existing" ]; do existing=$(dirname "$existing"); done
touch "$work/before"
if [ -d "$top" ]; then find "$top" -type d >"$work/before"; fi

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix"

# An earlier install that was not uninstalled stays on the list.
touch "$work/files" "$work/folders"
if [ -f "$list" ]; then
  grep -v '/$' "$list" >>"$work/files" || true
  grep '/$' "$list" >>"$work/folders" || true
fi
# CMake's list leaves out DESTDIR and the last line's newline.
D="$destdir" awk '{ print ENVIRON["D"] $0 }' "$build/install_manifest.txt" >"$work/new"
while read -r file; do
  folder=$(dirname "$file")
  while [ "${folder#"$existing"/}" != "$folder" ] && ! grep -qxF "$folder" "$work/before"; do
    echo "$folder/" >>"$work/folders"
    folder=$(dirname "$folder")
  done
done <"$work/new"
cat "$work/new" >>"$work/files"
# Files first, then folders deepest first.
cat <(awk '!seen[$0]++' "$work/files") <(LC_ALL=C sort -u -r "$work/folders") >"$list"
