#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need;
# `install-deps.sh fuzz` adds clang for the fuzzers (make fuzz).
# Idempotent: does nothing when every package is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libbullet-dev libopenal-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool libgl1-mesa-dri libglx-mesa0 mesa-utils
  python3 locales
  # the install checks; CPack finds the binaries for dpkg-shlibdeps with `file`
  desktop-file-utils appstream-util file man-db
)
# make fuzz: libFuzzer with the address and undefined-behaviour sanitizers
[ "${1:-}" = fuzz ] && PACKAGES+=(clang libclang-rt-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
