# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix-thread
# compilers, which std::thread needs), against the static libraries that
# scripts/windows-deps.sh builds into QUORVEL_WINDOWS_DEPS (default
# build-windows-deps/ at the top of the tree). The `windows` preset uses it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVEL_WINDOWS_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVEL_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_WINDOWS_HOST}-windres)

# The toolchain file is read again for every try_compile, where the cache is
# not seen: the default is worked out from this file's own place each time.
if(NOT QUORVEL_WINDOWS_DEPS)
  get_filename_component(QUORVEL_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows-deps" ABSOLUTE)
endif()
set(QUORVEL_WINDOWS_DEPS "${QUORVEL_WINDOWS_DEPS}"
    CACHE PATH "The prefix scripts/windows-deps.sh built the Windows libraries into")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_WINDOWS_DEPS)

# Headers and libraries from MinGW's own tree and the prefix, never the
# host's; programs (pkg-config, the generator's tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_WINDOWS_HOST} "${QUORVEL_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files alone, and --static gives every
# library's own dependencies (SDL's Windows libraries, zlib under libpng and
# FreeType, ogg under vorbis) to the link line.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVEL_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "The host's pkg-config")
set(PKG_CONFIG_ARGN --static CACHE STRING "Static link lines from pkg-config")

# One executable with no DLL but Windows' own: the C and C++ runtimes and
# winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Windows programs (tests, generators) run here under Wine.
find_program(QUORVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_WINE})
endif()
