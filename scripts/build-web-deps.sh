#!/usr/bin/env bash
# Builds Debian's SDL2 and Bullet sources with emscripten as static libraries for the
# browser build, installed under DEPS/prefix. Each library is built once: its stamp file
# keeps the cached build until DEPS is removed.
# usage: build-web-deps.sh DEPS JOBS
set -euo pipefail

DEPS=$(realpath -m "${1:?deps folder}")
JOBS=${2:-2}
PREFIX=$DEPS/prefix
mkdir -p "$DEPS/src" "$PREFIX"

# Unpacks Debian's source package $1 (patches applied) and prints its folder.
fetch() {
  local package=$1
  local dir
  dir=$(find "$DEPS/src" -maxdepth 1 -type d -name "${package}-*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$DEPS/src" && apt-get source -qq "$package" >&2)
    dir=$(find "$DEPS/src" -maxdepth 1 -type d -name "${package}-*" | head -n 1)
  fi
  echo "$dir"
}

# Configures, builds and installs the CMake project in $2 as library $1.
build() {
  local name=$1 source=$2
  shift 2
  [ -f "$DEPS/$name.stamp" ] && return 0
  local started=$SECONDS
  emcmake cmake -S "$source" -B "$DEPS/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/$name.log"
  cmake --build "$DEPS/build-$name" -j "$JOBS" >>"$DEPS/$name.log"
  cmake --install "$DEPS/build-$name" >>"$DEPS/$name.log"
  touch "$DEPS/$name.stamp"
  echo "web deps: $name built in $((SECONDS - started)) s"
}

build sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

build bullet "$(fetch bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DINSTALL_LIBS=ON
