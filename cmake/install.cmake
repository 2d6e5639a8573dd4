# Installing the game: programs in the games folder, the generated item/ tree
# and the story under the game's data folder (cmake/install_dirs.cmake), a
# menu entry, icons, AppStream metainfo and man pages.
set(QUORVEL_APP_ID "net.quorvel.Quorvel")

# The icon is drawn by the asset generator, like every other picture.
set(QUORVEL_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/.generated)
add_custom_command(
  OUTPUT ${QUORVEL_ICON_STAMP}
  COMMAND ${QUORVEL_ASSETGEN} --icons ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVEL_ICON_STAMP}
  DEPENDS assetgen
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(quorvel_icons ALL DEPENDS ${QUORVEL_ICON_STAMP})

# Man pages, the changelog: compressed as Debian keeps them (gzip -n: no name
# or time inside, so the same source gives the same bytes).
set(QUORVEL_DOC_OUT ${CMAKE_BINARY_DIR}/doc)
set(QUORVEL_GZIPPED)
foreach(doc quorvel.6 quorvel-sim.6 changelog)
  add_custom_command(
    OUTPUT ${QUORVEL_DOC_OUT}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_DOC_OUT}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${QUORVEL_DOC_OUT}/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc}
    VERBATIM)
  list(APPEND QUORVEL_GZIPPED ${QUORVEL_DOC_OUT}/${doc}.gz)
endforeach()
add_custom_target(quorvel_docs ALL DEPENDS ${QUORVEL_GZIPPED})

# Three packages: "game" is what a player installs, and "data" its files
# (the same on every architecture, so a package of their own); "sim" is the
# headless driver, for modders and testers, which reads the installed data.
install(TARGETS quorvel RUNTIME DESTINATION ${QUORVEL_INSTALL_GAMESDIR} COMPONENT game)
install(TARGETS quorvel-sim RUNTIME DESTINATION ${QUORVEL_INSTALL_GAMESDIR} COMPONENT sim)
install(DIRECTORY ${CMAKE_BINARY_DIR}/item DESTINATION ${QUORVEL_INSTALL_GAMEDATADIR}
        COMPONENT data PATTERN ".generated" EXCLUDE)
install(FILES "${CMAKE_BINARY_DIR}/story(0).csv" "${CMAKE_BINARY_DIR}/story(0).en.csv"
        DESTINATION ${QUORVEL_INSTALL_GAMEDATADIR} COMPONENT data)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT game)
foreach(component game data sim)
  set(package quorvel)
  if(NOT component STREQUAL "game")
    set(package quorvel-${component})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${QUORVEL_DOC_OUT}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# The menu entry runs "quorvel" from the PATH, which holds the games folder.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${QUORVEL_DOC_OUT}/quorvel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${QUORVEL_DOC_OUT}/quorvel-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT sim)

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
