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

prefix="$(realpath -m "${1:-$root/build-windows-deps}")"
work="$prefix/.windows-deps"
logs="$work/log"
log="$logs/sources.log"
jobs="${QUORVEL_JOBS:-$(quorvel_jobs)}"

host=x86_64-w64-mingw32
# The posix-thread variants: std::thread in the game needs them, and every
# library is built with the same compiler the game is.
cc="$host-gcc-posix"
cxx="$host-g++-posix"
# No hardening flags of the host's (dpkg-buildflags' -fstack-clash-protection
# makes MinGW's gcc 12 crash on C++ code) and no -g: the prefix stays small.
cflags="-O2"

# Debian source package, the name this script gives the library, and the
# libraries it is built on: the build order.
libraries=(
  "zlib zlib"
  "libpng1.6 libpng zlib"
  "freetype freetype zlib"
  "libogg libogg"
  "libvorbis libvorbis libogg"
  "libsdl2 sdl2"
  "libsdl2-image sdl2_image sdl2 libpng"
  "libsdl2-ttf sdl2_ttf sdl2 freetype"
)

quorvel_install_missing "${QUORVEL_WINDOWS_PACKAGES[@]}"
mkdir -p "$work/downloads" "$work/stamps" "$logs"
: >"$log"

# ---- Debian's sources ---------------------------------------------------------

# Whether apt is set to read a bookworm Sources index (from any file, in
# either format).
have_deb_src() {
  apt-get indextargets --format '$(RELEASE) $(CODENAME)' 'Created-By: Sources' | grep -qw bookworm
}

# as_root COMMAND...: as root, or through sudo; without either, says what to run.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "windows-deps: needs root for: $*" >&2
    return 1
  fi
}

# The bookworm deb lines of this machine (whatever mirror they name), as
# deb-src: deb822 stanzas (*.sources) and one-line entries (*.list) apart.
bookworm_deb822_as_src() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v RS= -v ORS='\n\n' '/(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm/ {
      gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done
}
bookworm_one_line_as_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]].*[[:space:]]bookworm[^[:space:]]*[[:space:]].*\)$/deb-src\1/p' "$f"
  done
}

# add_deb_src KIND TEXT: TEXT as /etc/apt/sources.list.d/quorvel-deb-src.KIND.
add_deb_src() {
  local file="/etc/apt/sources.list.d/quorvel-deb-src.$1" tmp
  tmp="$(mktemp)"
  printf '%s\n' "$2" >"$tmp"
  echo "No deb-src line for bookworm: adding $file (this machine's bookworm deb lines, as deb-src)"
  as_root install -m 0644 "$tmp" "$file"
  rm -f "$tmp"
}

if ! have_deb_src; then
  deb822="$(bookworm_deb822_as_src)"
  one_line="$(bookworm_one_line_as_src)"
  if [ -z "$deb822$one_line" ]; then
    echo "windows-deps: no deb-src line, and no bookworm deb line to make one of" >&2
    exit 1
  fi
  [ -z "$deb822" ] || add_deb_src sources "$deb822"
  [ -z "$one_line" ] || add_deb_src list "$one_line"
  echo "  apt-get update..."
  as_root apt-get -q update >>"$log" 2>&1 || {
    quorvel_apt_failed "$log" "apt-get update"
    exit 1
  }
fi

# Each source package's version, as `apt-get source` would fetch it: one
# query for all of them.
declare -A version
source_packages=()
for entry in "${libraries[@]}"; do
  read -r pkg _ <<<"$entry"
  source_packages+=("$pkg")
done
if ! uris="$(apt-get source --print-uris -q "${source_packages[@]}" 2>>"$log")"; then
  # A deb-src line whose lists apt has not read yet.
  as_root apt-get -q update >>"$log" 2>&1 || true
  uris="$(apt-get source --print-uris -q "${source_packages[@]}" 2>>"$log")" || {
    echo "windows-deps: apt-get source --print-uris failed; the end of its output (all of it in $log):" >&2
    tail -n 20 "$log" >&2
    exit 1
  }
fi
while read -r _ file _; do
  [[ "$file" == *.dsc ]] || continue
  file="${file%.dsc}"
  version["${file%%_*}"]="${file#*_}"
done <<<"$uris"
for pkg in "${source_packages[@]}"; do
  if [ -z "${version[$pkg]:-}" ]; then
    echo "windows-deps: apt-get source names no version of $pkg" >&2
    exit 1
  fi
done

# ---- steps, quiet ---------------------------------------------------------------

current=""
# run COMMAND...: its output to the log; on failure, the log's end and exit 1.
run() {
  echo "+ $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "windows-deps: $current failed at: $*" >&2
    echo "the last 40 lines of the log (all of it in $log):" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# fetch PKG DIR: Debian's source of PKG, its patches applied, unpacked in DIR.
fetch() {
  local pkg="$1" dir="$2" ver="${version[$1]}"
  local down="$work/downloads/${pkg}_$ver"
  if [ ! -f "$down/.complete" ]; then
    rm -rf "$work/downloads/${pkg}_"*
    mkdir -p "$down"
    # By name: the version apt picks, as --print-uris said above (the file
    # names carry no epoch, so PKG=VERSION would not always match).
    (cd "$down" && run apt-get source -q --download-only "$pkg")
    if [ ! -f "$down/${pkg}_$ver.dsc" ]; then
      echo "windows-deps: apt-get source brought no ${pkg}_$ver.dsc" >&2
      exit 1
    fi
    touch "$down/.complete"
  fi
  # The .dsc's own signature is not checked (dpkg-source warns so in the
  # log): apt checked each file against the signed index it came by.
  run dpkg-source --no-copy -x "$down/${pkg}_$ver.dsc" "$dir"
}

# Every autotools build gets the same cross settings. PKG_CONFIG_LIBDIR keeps
# the host's .pc files out; --static gives each library's own dependencies
# (libpng needs zlib, vorbis needs ogg) to the checks that link.
export PKG_CONFIG="pkg-config --static" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
cross_configure() {
  run ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    CC="$cc" CXX="$cxx" CFLAGS="$cflags" CXXFLAGS="$cflags" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

# make_install: the build and its install into the prefix.
make_install() {
  run make -j"$jobs"
  run make install
}

# One function a library, run in its unpacked source. Where Debian's build
# regenerates configure (dh_autoreconf), so does this one: Debian's patches
# may touch configure.ac or Makefile.am, which unpacking leaves newer than
# the files made from them.
build_zlib() {
  # Debian's zlib source has no win32/ makefiles; its configure cross-builds
  # from CHOST, and --static leaves the DLL out.
  run env CHOST="$host" CC="$cc" AR="$host-ar" RANLIB="$host-ranlib" CFLAGS="$cflags" \
    ./configure --static --prefix="$prefix"
  make_install
}

build_libpng() {
  run autoreconf -fi
  cross_configure
  make_install
}

build_freetype() {
  # FreeType's own regeneration. No HarfBuzz, no PNG (colour emoji), no
  # Brotli (WOFF2) nor bzip2.
  run ./autogen.sh
  cross_configure --with-zlib=yes --with-png=no --with-harfbuzz=no --with-brotli=no \
    --with-bzip2=no --with-librsvg=no
  make_install
}

build_libogg() {
  run autoreconf -fi
  cross_configure
  make_install
}

build_libvorbis() {
  run autoreconf -fi -I m4
  cross_configure --disable-docs --disable-examples --disable-oggtest
  make_install
}

build_sdl2() {
  # SDL's configure is autoconf alone, and Debian's patches leave it be. No
  # sdl2-config: Debian's patch takes the library folder out of it, and
  # pkg-config is what the game and SDL_image ask.
  cross_configure --disable-sdl2-config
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

build_sdl2_image() {
  # PNG alone, read and written through libpng, linked in (not loaded at
  # run time); the stb_image copy left out, so that libpng does the PNGs.
  run autoreconf -fi
  cross_configure --enable-png --disable-png-shared --enable-save-png --disable-stb-image \
    --disable-avif --disable-bmp --disable-gif --disable-jpg --disable-save-jpg --disable-jxl \
    --disable-lbm --disable-pcx --disable-pnm --disable-svg --disable-tga --disable-tif \
    --disable-xcf --disable-xpm --disable-xv --disable-webp --disable-qoi --disable-tests
  if ! grep -q -- '-DLOAD_PNG=1' Makefile || grep -q -- '-DUSE_STBIMAGE' Makefile; then
    echo "windows-deps: SDL2_image was not configured for libpng's PNGs (see $log)" >&2
    exit 1
  fi
  make_install
}

build_sdl2_ttf() {
  # The FreeType built above, no HarfBuzz (nor its bundled copy).
  run autoreconf -fi
  cross_configure --disable-freetype-builtin --disable-harfbuzz --disable-harfbuzz-builtin
  make_install
}

# ---- the builds ------------------------------------------------------------------

script_hash="$(sha256sum "$script" | cut -c1-16)"
compiler="$("$cc" --version | head -n 1)"
echo "Windows libraries ($host, static) in $prefix (logs: $logs/)"
declare -A key
started=$SECONDS
for entry in "${libraries[@]}"; do
  read -r pkg lib deps <<<"$entry"
  ver="${version[$pkg]}"
  # What the build depends on: the version, the compiler, this script, and
  # the keys of the libraries it is built on.
  key[$lib]="$(
    {
      echo "$lib $ver $script_hash $compiler"
      for d in $deps; do echo "${key[$d]}"; done
    } | sha256sum | cut -c1-16
  )"
  stamp="$work/stamps/$lib"
  t0=$SECONDS
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${key[$lib]}" ]; then
    printf '  %-10s %-26s cached\n' "$lib" "$ver"
    continue
  fi
  current="$lib $ver"
  log="$logs/$lib.log"
  : >"$log"
  rm -f "$stamp"
  dir="$work/build/$lib"
  rm -rf "$dir"
  mkdir -p "$work/build"
  fetch "$pkg" "$dir"
  (cd "$dir" && "build_$lib")
  rm -rf "$dir"
  echo "${key[$lib]}" >"$stamp"
  printf '  %-10s %-26s built in %d s\n' "$lib" "$ver" $((SECONDS - t0))
done
printf 'done in %d s; the prefix holds %s (downloaded sources %s)\n' $((SECONDS - started)) \
  "$(du -sh --exclude=.windows-deps "$prefix" | cut -f1)" "$(du -sh "$work/downloads" | cut -f1)"
