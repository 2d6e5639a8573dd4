# Installing the game: programs in the games folder, the generated item/ tree
# and the story under the game's data folder, a menu entry, icons, AppStream
# metainfo and man pages. The game finds its data beside the program first
# (the build folder, an unpacked copy), else at the path below, taken
# relative to the program so that the whole tree can be moved.
include(GNUInstallDirs)

set(QUORVEL_INSTALL_GAMESDIR "games" CACHE STRING "Programs, relative to the install prefix")
set(QUORVEL_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/games/quorvel"
    CACHE STRING "The game's data (item/, the story), relative to the install prefix")
set(QUORVEL_APP_ID "net.quorvel.Quorvel")

file(RELATIVE_PATH QUORVEL_DATA_FROM_PROGRAM "/prefix/${QUORVEL_INSTALL_GAMESDIR}"
     "/prefix/${QUORVEL_INSTALL_GAMEDATADIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/core.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QUORVEL_DATA_FROM_PROGRAM="${QUORVEL_DATA_FROM_PROGRAM}/")

# The icon is drawn by the asset generator, like every other picture.
set(QUORVEL_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/.generated)
add_custom_command(
  OUTPUT ${QUORVEL_ICON_STAMP}
  COMMAND assetgen --icons ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVEL_ICON_STAMP}
  DEPENDS assetgen
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(quorvel_icons ALL DEPENDS ${QUORVEL_ICON_STAMP})

install(TARGETS quorvel quorvel-sim RUNTIME DESTINATION ${QUORVEL_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/item DESTINATION ${QUORVEL_INSTALL_GAMEDATADIR}
        PATTERN ".generated" EXCLUDE)
install(FILES "${CMAKE_BINARY_DIR}/story(0).csv" "${CMAKE_BINARY_DIR}/story(0).en.csv"
        DESTINATION ${QUORVEL_INSTALL_GAMEDATADIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The menu entry runs "quorvel" from the PATH, which holds the games folder.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvel.6 ${CMAKE_SOURCE_DIR}/packaging/quorvel-sim.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Checks of what is installed, when the validators are there.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME install_desktop_entry_valid
           COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.desktop)
endif()
if(APPSTREAMCLI)
  add_test(NAME install_metainfo_valid
           COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                   ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.metainfo.xml)
endif()
