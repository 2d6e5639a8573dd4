#!/usr/bin/env bash
# scripts/windows-deps.sh [PREFIX]: the libraries the game links (zlib,
# libpng, FreeType, libogg, libvorbis, SDL2, SDL2_image, SDL2_ttf), built for
# 64-bit Windows with MinGW-w64 from Debian 12's own sources, as static
# libraries, so that a program linked with them needs only Windows' own DLLs.
#
# The sources come from `apt-get source` alone, Debian's patches applied;
# with no deb-src line for bookworm, one is added (a copy of the bookworm deb
# lines), and the script says so. PREFIX (default build-windows-deps/ at the
# top of the tree) is the prefix cmake/mingw-w64-x86_64.cmake points
# pkg-config at. A library is built again only when its source's version, the
# compiler, this script or a library it is built on changed; otherwise the
# line says "cached". One line a library on the terminal; what apt and each
# build print goes to a log of its own in PREFIX/.windows-deps/log/ (kept
# until that library is built again), whose end is shown when a step fails.
# QUORVEL_JOBS sets make's -j (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/scripts/$(basename "$0")"
source "$root/scripts/setup.sh"
source "$root/scripts/debian-libraries.sh"

start_prefix windows-deps "${1:-$root/build-windows-deps}"

host=x86_64-w64-mingw32
# The posix-thread variants: std::thread in the game needs them, and every
# library is built with the same compiler the game is.
cc="$host-gcc-posix"
cxx="$host-g++-posix"
# No hardening flags of the host's (dpkg-buildflags' -fstack-clash-protection
# makes MinGW's gcc 12 crash on C++ code) and no -g: the prefix stays small.
cflags="-O2"

quorvel_install_missing "${QUORVEL_WINDOWS_PACKAGES[@]}"

debian_versions

# Every autotools build gets the same cross settings. PKG_CONFIG_LIBDIR keeps
# the host's .pc files out; --static gives each library's own dependencies
# (libpng needs zlib, vorbis needs ogg) to the checks that link.
export PKG_CONFIG="pkg-config --static" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
target_configure() {
  run ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    CC="$cc" CXX="$cxx" CFLAGS="$cflags" CXXFLAGS="$cflags" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

# The libraries built for Windows alone, each run in its unpacked source
# (the others: scripts/debian-libraries.sh).
build_zlib() {
  # Debian's zlib source has no win32/ makefiles; its configure cross-builds
  # from CHOST, and --static leaves the DLL out.
  run env CHOST="$host" CC="$cc" AR="$host-ar" RANLIB="$host-ranlib" CFLAGS="$cflags" \
    ./configure --static --prefix="$prefix"
  make_install
}

build_freetype() {
  # FreeType's own regeneration. No HarfBuzz, no PNG (colour emoji), no
  # Brotli (WOFF2) nor bzip2.
  run ./autogen.sh
  target_configure --with-zlib=yes --with-png=no --with-harfbuzz=no --with-brotli=no \
    --with-bzip2=no --with-librsvg=no
  make_install
}

build_sdl2() {
  # SDL's configure is autoconf alone, and Debian's patches leave it be. No
  # sdl2-config: Debian's patch takes the library folder out of it, and
  # pkg-config is what the game and SDL_image ask.
  target_configure --disable-sdl2-config
  make_install
  # sdl2.pc (and SDL's CMake file) link every program with -mwindows, the GUI
  # subsystem: a console program (a test, the headless driver) would lose its
  # standard output. The game's own build chooses the subsystem per program.
  local f
  for f in "$prefix/lib/pkgconfig/sdl2.pc" "$prefix/lib/cmake/SDL2/sdl2-config.cmake"; do
    [ ! -f "$f" ] || run sed -i 's/[[:space:]]*-mwindows//g' "$f"
  done
  if grep -rqs -- -mwindows "$prefix/lib/pkgconfig" "$prefix/lib/cmake"; then
    echo "windows-deps: -mwindows is still in SDL's files under $prefix/lib" >&2
    exit 1
  fi
}

# ---- the builds ------------------------------------------------------------------

compiler="$("$cc" --version | head -n 1)"
echo "Windows libraries ($host, static) in $prefix (logs: $logs/)"
build_libraries
