#!/usr/bin/env bash
# scripts/web-deps.sh [PREFIX]: the libraries the game links (zlib, libpng,
# FreeType, libogg, libvorbis, SDL2, SDL2_image, SDL2_ttf), built for the web
# (WebAssembly) with Debian's emscripten from Debian 12's own sources, as
# static libraries. Emscripten's own "ports" of them are never used: they
# download their sources from elsewhere.
#
# As scripts/windows-deps.sh (scripts/debian-libraries.sh does the work both
# share): `apt-get source` alone, a deb-src line added when there is none,
# one line a library, each built again only when its version, the compiler,
# the scripts or a library under it changed; the logs in
# PREFIX/.web-deps/log/. PREFIX (default build-web-deps/ at the top of the
# tree) is the prefix cmake/emscripten.cmake points pkg-config at.
# SDL2 is built without threads: a page has them only when it is served
# cross-origin isolated, and the game's web build runs on one thread.
# QUORVEL_JOBS sets make's -j (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/scripts/$(basename "$0")"
source "$root/scripts/setup.sh"
source "$root/scripts/debian-libraries.sh"

start_prefix web-deps "${1:-$root/build-web-deps}"

host=wasm32-unknown-emscripten
# emcc's JavaScript passes need Debian's node modules (acorn and the rest),
# which a node not of Debian's own does not look in.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cflags="-O2"

quorvel_install_missing "${QUORVEL_WEB_PACKAGES[@]}"

debian_versions

# Every build sees the prefix's .pc files alone; emconfigure gives configure
# emcc, emar and emranlib.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
target_configure() {
  run emconfigure ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    CFLAGS="$cflags" CXXFLAGS="$cflags" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

# The libraries built for the web alone, each run in its unpacked source
# (the others: scripts/debian-libraries.sh).
build_zlib() {
  # zlib's own configure: emconfigure's CC and AR, no --host.
  run env CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix"
  make_install
}

build_freetype() {
  # As for Windows: no HarfBuzz, PNG, Brotli nor bzip2. Its build-time tool
  # (apinames) is made with the machine's own compiler. FreeType wants
  # threads only for its debug log; its threads check (AX_PTHREAD) takes the
  # flags given, so it adds no -pthread, which would make every program
  # linked with it a threaded one (shared memory, refused by the rest).
  run ./autogen.sh
  target_configure CC_BUILD=gcc PTHREAD_CFLAGS=-D_REENTRANT PTHREAD_LIBS= --with-zlib=yes --with-png=no \
    --with-harfbuzz=no --with-brotli=no --with-bzip2=no --with-librsvg=no
  make_install
  if grep -qs -- '-pthread\|-lpthread' "$prefix/lib/libfreetype.la" "$prefix/lib/pkgconfig/freetype2.pc"; then
    echo "web-deps: FreeType was still built with threads (see $log)" >&2
    exit 1
  fi
}

build_sdl2() {
  # SDL's Emscripten backends (video on a canvas, audio through Web Audio,
  # the browser's gamepads); no threads, no assembly, no CPU probes.
  target_configure --disable-sdl2-config --disable-pthreads --disable-threads --disable-assembly \
    --disable-cpuinfo
  make_install
}

compiler="$(emcc --version | head -n 1)"
echo "Web libraries ($host, static) in $prefix (logs: $logs/)"
build_libraries
