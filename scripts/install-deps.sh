#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need;
# `install-deps.sh fuzz` adds clang for the fuzzers (make fuzz); `install-deps.sh web` adds
# emscripten, Chromium and Node for the browser build and its test (make web, make test-web),
# and a source entry for Debian's own repository so that `apt-get source` can fetch SDL2 and Bullet.
# Idempotent: does nothing when every package is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libbullet-dev libopenal-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool libgl1-mesa-dri libglx-mesa0 mesa-utils
  python3 locales
  # the install checks; CPack finds the binaries for dpkg-shlibdeps with `file`
  desktop-file-utils appstream-util file man-db lintian
)
# make fuzz: libFuzzer with the address and undefined-behaviour sanitizers
[ "${1:-}" = fuzz ] && PACKAGES+=(clang libclang-rt-dev)
# make web: emscripten builds the game, Debian's sources of SDL2 and Bullet, Chromium runs it
if [ "${1:-}" = web ]; then
  PACKAGES+=(emscripten dpkg-dev chromium nodejs python3 libegl-mesa0)  # WebGL over Mesa's EGL
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)  # a Node from elsewhere brings its own
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# `apt-get source` needs a deb-src entry; Debian's own repository for this release when none is there.
if [ "${1:-}" = web ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  . /etc/os-release
  echo "adding a deb-src entry for Debian ${VERSION_CODENAME}"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $SUDO apt-get update -qq
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
