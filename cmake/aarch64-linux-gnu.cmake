# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu,
# the programs run here under qemu-aarch64-static (qemu-user-static) with
# the target's C and C++ libraries from /usr/aarch64-linux-gnu. The `arm64`
# preset uses it, on the bare backend: the target needs no library but the
# C++ library, and the asset generator is built for this machine
# (tools/assetgen).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUORVEL_TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORVEL_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVEL_TARGET_TRIPLE}-g++)

# Headers and libraries of the target's own tree, never the build machine's;
# programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests, GoogleTest's discovery and the scripts' runs of the driver go
# through the emulator (tests/CMakeLists.txt passes it on as QUORVEL_RUNNER).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static -L /usr/${QUORVEL_TARGET_TRIPLE})
