# Where an installed game keeps its programs and its data. The game finds
# its data beside the program first (the build folder, an unpacked copy),
# else at the data folder below, taken relative to the program so that the
# whole tree can be moved. Every build knows it, on either backend; the
# packages are made from the SDL build (install.cmake).
include(GNUInstallDirs)

set(QUORVEL_INSTALL_GAMESDIR "games" CACHE STRING "Programs, relative to the install prefix")
set(QUORVEL_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/games/quorvel"
    CACHE STRING "The game's data (item/, the story), relative to the install prefix")

file(RELATIVE_PATH QUORVEL_DATA_FROM_PROGRAM "/prefix/${QUORVEL_INSTALL_GAMESDIR}"
     "/prefix/${QUORVEL_INSTALL_GAMEDATADIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/core.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QUORVEL_DATA_FROM_PROGRAM="${QUORVEL_DATA_FROM_PROGRAM}/")
