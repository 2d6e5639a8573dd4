# The web build: Debian's emscripten (its own CMake platform file), against
# the static libraries that scripts/web-deps.sh builds into QUORVEL_WEB_DEPS
# (default build-web-deps/ at the top of the tree). The `web` preset uses it.
set(QUORVEL_EMSCRIPTEN_PLATFORM /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${QUORVEL_EMSCRIPTEN_PLATFORM})
  message(FATAL_ERROR "Debian's emscripten is missing (no ${QUORVEL_EMSCRIPTEN_PLATFORM}): "
                      "apt-get install emscripten nodejs, or run scripts/web-deps.sh, which installs "
                      "what the web build needs")
endif()
include(${QUORVEL_EMSCRIPTEN_PLATFORM})

# The toolchain file is read again for every try_compile, where the cache is
# not seen: the default is worked out from this file's own place each time.
if(NOT QUORVEL_WEB_DEPS)
  get_filename_component(QUORVEL_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web-deps" ABSOLUTE)
endif()
set(QUORVEL_WEB_DEPS "${QUORVEL_WEB_DEPS}"
    CACHE PATH "The prefix scripts/web-deps.sh built the web libraries into")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH "${QUORVEL_WEB_DEPS}")

# pkg-config reads the prefix's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVEL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "The host's pkg-config")

# emcc's JavaScript passes at the link need Debian's node modules (acorn and
# the rest), which a node not of Debian's own does not look in: each link is
# started with them on NODE_PATH.
set(QUORVEL_NODE_MODULES /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${QUORVEL_NODE_MODULES})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${QUORVEL_NODE_MODULES})

# Programs for node run there; emscripten 3.1.6's loader reads the .wasm
# with fetch() when node has one (node 18 and later), which cannot read a
# file path: node's own fetch is turned off.
find_program(QUORVEL_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_NODE} --no-experimental-fetch
      CACHE STRING "node, to run the programs built for it" FORCE)
endif()
