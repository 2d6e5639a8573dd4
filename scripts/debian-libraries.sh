# Sourced by scripts/windows-deps.sh and scripts/web-deps.sh: the libraries the
# game links, built from Debian 12's own sources (`apt-get source`, Debian's
# patches applied) into a cached prefix. The script sourcing it sets script
# (its own path, part of each library's key), calls start_prefix, defines
# target_configure (configure for its target, static libraries into the
# prefix) and build_LIB for each library not built alike below, then calls
# debian_versions and build_libraries.
declare -A version key

# Debian source package, the name the scripts give the library, and the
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

# start_prefix NAME PREFIX: deps_name (NAME, in messages), prefix (PREFIX,
# absolute), work (PREFIX/.NAME), logs, log (the sources' log, begun anew)
# and jobs (QUORVEL_JOBS, or every core), their folders made.
start_prefix() {
  deps_name="$1"
  prefix="$(realpath -m "$2")"
  work="$prefix/.$1"
  logs="$work/log"
  log="$logs/sources.log"
  jobs="${QUORVEL_JOBS:-$(quorvel_jobs)}"
  mkdir -p "$work/downloads" "$work/stamps" "$logs"
  : >"$log"
}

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
    echo "$deps_name: needs root for: $*" >&2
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

# debian_versions: a deb-src line for bookworm (added when there is none),
# and in `version` each source package's version as `apt-get source` would
# fetch it: one query for all of them.
debian_versions() {
  if ! have_deb_src; then
    deb822="$(bookworm_deb822_as_src)"
    one_line="$(bookworm_one_line_as_src)"
    if [ -z "$deb822$one_line" ]; then
      echo "$deps_name: no deb-src line, and no bookworm deb line to make one of" >&2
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

  source_packages=()
  for entry in "${libraries[@]}"; do
    read -r pkg _ <<<"$entry"
    source_packages+=("$pkg")
  done
  if ! uris="$(apt-get source --print-uris -q "${source_packages[@]}" 2>>"$log")"; then
    # A deb-src line whose lists apt has not read yet.
    as_root apt-get -q update >>"$log" 2>&1 || true
    uris="$(apt-get source --print-uris -q "${source_packages[@]}" 2>>"$log")" || {
      echo "$deps_name: apt-get source --print-uris failed; the end of its output (all of it in $log):" >&2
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
      echo "$deps_name: apt-get source names no version of $pkg" >&2
      exit 1
    fi
  done
}

# ---- steps, quiet ---------------------------------------------------------------

current=""
# run COMMAND...: its output to the log; on failure, the log's end and exit 1.
run() {
  echo "+ $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "$deps_name: $current failed at: $*" >&2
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
      echo "$deps_name: apt-get source brought no ${pkg}_$ver.dsc" >&2
      exit 1
    fi
    touch "$down/.complete"
  fi
  # The .dsc's own signature is not checked (dpkg-source warns so in the
  # log): apt checked each file against the signed index it came by.
  run dpkg-source --no-copy -x "$down/${pkg}_$ver.dsc" "$dir"
}

# make_install: the build and its install into the prefix.
make_install() {
  run make -j"$jobs"
  run make install
}

# ---- the libraries both targets build alike -------------------------------------
# Run in the unpacked source; target_configure (the sourcing script's) runs
# configure for the target. Where Debian's build regenerates configure
# (dh_autoreconf), so do these: Debian's patches may touch configure.ac or
# Makefile.am, which unpacking leaves newer than the files made from them.

build_libpng() {
  run autoreconf -fi
  target_configure
  make_install
}

build_libogg() {
  run autoreconf -fi
  target_configure
  make_install
}

build_libvorbis() {
  run autoreconf -fi -I m4
  target_configure --disable-docs --disable-examples --disable-oggtest
  make_install
}

build_sdl2_image() {
  # PNG alone, read and written through libpng, linked in (not loaded at
  # run time); the stb_image copy left out, so that libpng does the PNGs.
  run autoreconf -fi
  target_configure --enable-png --disable-png-shared --enable-save-png --disable-stb-image \
    --disable-avif --disable-bmp --disable-gif --disable-jpg --disable-save-jpg --disable-jxl \
    --disable-lbm --disable-pcx --disable-pnm --disable-svg --disable-tga --disable-tif \
    --disable-xcf --disable-xpm --disable-xv --disable-webp --disable-qoi --disable-tests
  if ! grep -q -- '-DLOAD_PNG=1' Makefile || grep -q -- '-DUSE_STBIMAGE' Makefile; then
    echo "$deps_name: SDL2_image was not configured for libpng's PNGs (see $log)" >&2
    exit 1
  fi
  make_install
}

build_sdl2_ttf() {
  # The FreeType built before it, no HarfBuzz (nor its bundled copy).
  run autoreconf -fi
  target_configure --disable-freetype-builtin --disable-harfbuzz --disable-harfbuzz-builtin
  make_install
}

# build_libraries: each library of `libraries` not cached, in order, by its
# function build_LIB run in its unpacked source; `compiler` names the
# compiler in each library's key.
build_libraries() {
  script_hash="$(cat "$script" "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)"
  started=$SECONDS
  for entry in "${libraries[@]}"; do
    read -r pkg lib deps <<<"$entry"
    ver="${version[$pkg]}"
    # What the build depends on: the version, the compiler, the scripts, and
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
    "$(du -sh --exclude="$(basename "$work")" "$prefix" | cut -f1)" "$(du -sh "$work/downloads" | cut -f1)"
}
