#!/usr/bin/env bash
# The installed game: installs this build into a scratch DESTDIR and checks the
# tree, packs the .deb from the same build (no rebuild) and checks its control
# file and contents, and runs the installed binary away from the source tree.
# Usage: install.sh BUILD VERSION CMAKE CPACK
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
version=$2
cmake=$3
cpack=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

root="$dir/root"
prefix=/usr
# As `make install` does, with the list of what it wrote kept here for the uninstall below.
list="$dir/installed_files.txt"
if ! DESTDIR="$root" CMAKE="$cmake" bash "$source/packaging/install.sh" "$build" "$prefix" "$list" \
  >"$dir/install.log" 2>&1; then
  cat "$dir/install.log"
  echo "FAIL the install"
  exit 1
fi
usr="$root$prefix"

# The tree: every file where the desktop and the man reader look for it.
sizes="16 22 24 32 48 64 128 256 512"
want="games/cueless share/applications/cueless.desktop share/metainfo/cueless.metainfo.xml
  share/man/man6/cueless.6.gz share/doc/cueless/copyright share/doc/cueless/changelog.gz
  share/doc/cueless/SIM.md"
for size in $sizes; do want="$want share/icons/hicolor/${size}x${size}/apps/cueless.png"; done
for file in $want; do
  [ -s "$usr/$file" ] || fail "$file is not installed"
done
[ -x "$usr/games/cueless" ] || fail "games/cueless is not executable"
for size in $sizes; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/cueless.png"
  file -b "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon $size: $(file -b "$png")"
done
# The list holds every file and folder of the tree, so `make uninstall` removes it all.
diff <(cd "$dir" && find root | sort) <(sed "s|^$dir/||; s|/$||" "$list" | sort) >"$dir/list.diff" ||
  fail "installed_files.txt differs from the tree: $(cat "$dir/list.diff")"

# The menu entry: valid, and its Exec and Icon name what was installed.
desktop="$usr/share/applications/cueless.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$usr/games/$exec" ] || fail "Exec=$exec is not an installed program"
[ -s "$usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not an installed icon"
grep -q '^Categories=Game;SportsGame;$' "$desktop" || fail "categories"

# The metainfo: valid, for this version, under the licence of LICENSE, and with no screenshot
# that names a file on the player's disk.
metainfo="$usr/share/metainfo/cueless.metainfo.xml"
appstream-util validate-relax --nonet "$metainfo" >"$dir/appstream.log" 2>&1 ||
  fail "appstream-util: $(cat "$dir/appstream.log")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
head -n 1 "$source/LICENSE" | grep -q "^MIT License$" && grep -q "<project_license>MIT</project_license>" "$metainfo" ||
  fail "the metainfo's licence is not LICENSE's"
! grep -q "file://" "$metainfo" || fail "the metainfo names a local file: $(grep "file://" "$metainfo")"

# The changelog's newest entry is this version; the copyright file is Debian's machine-readable one.
zcat "$usr/share/doc/cueless/changelog.gz" | head -n 1 | grep -q "^cueless ($version) " ||
  fail "the changelog's newest entry is not $version: $(zcat "$usr/share/doc/cueless/changelog.gz" | head -n 1)"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$" \
  "$usr/share/doc/cueless/copyright" || fail "the copyright file is not machine-readable"

# Away from the source tree: the version from CMake, a short scripted game.
cd "$dir" || exit 1
export HOME="$dir/home" XDG_DATA_HOME="$dir/home/data"
said=$("$usr/games/cueless" --version) || fail "--version exit code"
[ "$said" = "cueless $version" ] || fail "--version printed '$said'"
dump=$(printf 'load UK8Ball\nseconds 1\ndump\n' | "$usr/games/cueless" sim -) || fail "sim exit code"
grep -q '"scene":"UK8Ball"' <<<"$dump" || fail "sim did not load UK8Ball: ${dump:0:200}"
[ ! -e "$dir/home" ] || fail "sim wrote into HOME: $(find "$dir/home")"

# The man page holds every option --help lists.
# Wide, so that no word is hyphenated at a line's end.
MANWIDTH=1000 man -l "$usr/share/man/man6/cueless.6.gz" >"$dir/man.txt" 2>/dev/null || fail "man cannot read cueless.6.gz"
for opt in $("$usr/games/cueless" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$opt" "$dir/man.txt" || fail "man page lacks $opt"
done
# And what a player looks for there: the commands, the controls, the files, the scripts' reference.
for part in "cueless demo" "--seeds N" "cueless sim" "RivalReds" "CONTROLS" "FILES" "prefs.json.bad" \
  "/usr/share/doc/cueless/SIM.md"; do
  grep -q -- "$part" "$dir/man.txt" || fail "man page lacks $part"
done

# The package, packed from the same build tree.
"$cpack" -G DEB -B "$dir/pkg" --config "$build/CPackConfig.cmake" >"$dir/cpack.log" 2>&1 ||
  { cat "$dir/cpack.log"; fail "cpack"; }
deb=$(find "$dir/pkg" -maxdepth 1 -name "cueless_${version}_*.deb" | head -n 1)
if [ -z "$deb" ]; then
  fail "no cueless_${version}_*.deb"
else
  info=$(dpkg-deb -I "$deb")
  for field in "Package: cueless" "Version: $version" "Section: games"; do
    grep -q "^ $field$" <<<"$info" || fail "control lacks '$field'"
  done
  depends=$(sed -n 's/^ Depends: //p' <<<"$info")
  for pkg in fonts-dejavu-core libgl1 libsdl2-2.0-0 libopenal1 libepoxy0 libbullet libfmt libstdc++6 libc6; do
    grep -q "\(^\|, \)$pkg" <<<"$depends" || fail "Depends lacks $pkg: $depends"
  done
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for file in $want; do
    grep -qx "\./usr/$file" <<<"$contents" || fail "package lacks /usr/$file"
  done
  grep -q "^ Maintainer: .*<[^@>]*@[^>]*\.[^>]*>$" <<<"$info" && ! grep -q "^ Maintainer: .*@localhost" <<<"$info" ||
    fail "no mail address to reach the maintainer: $(grep "^ Maintainer:" <<<"$info")"
  # Debian's own checks: no error. The warnings kept, and why, are in README.md (Packaging).
  lintian --fail-on error "$deb" >"$dir/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$dir/lintian.log")"
fi

# The uninstall takes it all away again: here the install made the whole tree.
bash "$source/packaging/uninstall.sh" "$list" >"$dir/uninstall.log" 2>&1 || fail "uninstall: $(cat "$dir/uninstall.log")"
[ ! -e "$root" ] || fail "uninstall left: $(cd "$root" && find . | tr '\n' ' ')"

[ $failed -eq 0 ] && echo "install checks passed"
exit $failed
