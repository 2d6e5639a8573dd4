# What a Windows player gets: each program with its manifest (per-monitor
# DPI awareness v2, UTF-8 as the active code page, Windows 7 to 11), the
# game's icon and a version resource (windres); a zip that runs from any
# folder, keeping the player's files beside itself (portable.txt); and an
# NSIS installer (makensis) with a Start menu entry and an uninstaller that
# leaves the player's files unless asked.
enable_language(RC)

# The icon is drawn by the asset generator, on the machine that builds.
set(QUORVEL_ICO ${CMAKE_BINARY_DIR}/icons/quorvel.ico)
add_custom_command(
  OUTPUT ${QUORVEL_ICO}
  COMMAND ${QUORVEL_ASSETGEN} --icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS host_assetgen ${QUORVEL_ASSETGEN}
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(quorvel_icons DEPENDS ${QUORVEL_ICO})

string(REPLACE "." "," QUORVEL_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(QUORVEL_VERSION_QUAD "${PROJECT_VERSION}.0")
set(QUORVEL_MANIFEST ${CMAKE_BINARY_DIR}/windows/quorvel.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quorvel.manifest ${QUORVEL_MANIFEST} @ONLY)
foreach(program quorvel quorvel-sim)
  if(program STREQUAL "quorvel")
    set(QUORVEL_DESCRIPTION "Quorvel")
  else()
    set(QUORVEL_DESCRIPTION "Quorvel's headless driver")
  endif()
  set(QUORVEL_PROGRAM ${program})
  set(rc ${CMAKE_BINARY_DIR}/windows/${program}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quorvel.rc.in ${rc} @ONLY)
  target_sources(${program} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${QUORVEL_ICO};${QUORVEL_MANIFEST}")
  add_dependencies(${program} quorvel_icons)
endforeach()

# ---- the folder a player gets, zipped and installed ---------------------------------
set(QUORVEL_WINDOWS_NAME quorvel-${PROJECT_VERSION}-windows-x86_64)
set(stage ${CMAKE_BINARY_DIR}/windows/${QUORVEL_WINDOWS_NAME})
set(stage_stamp ${CMAKE_BINARY_DIR}/windows/stage.stamp)
add_custom_command(
  OUTPUT ${stage_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvel-sim> ${stage}
  # The debug information stays in the build's own copies.
  COMMAND ${CMAKE_STRIP} ${stage}/quorvel.exe ${stage}/quorvel-sim.exe
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/item ${stage}/item
  COMMAND ${CMAKE_COMMAND} -E rm -f ${stage}/item/.generated
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/story(0).csv" "${CMAKE_BINARY_DIR}/story(0).en.csv"
          ${CMAKE_SOURCE_DIR}/LICENSE ${stage}
  COMMAND ${CMAKE_COMMAND} -E touch ${stage_stamp}
  DEPENDS quorvel quorvel-sim quorvel_assets quorvel_glyph_atlas
  COMMENT "Laying out ${QUORVEL_WINDOWS_NAME}/"
  VERBATIM)
add_custom_target(quorvel_windows_stage DEPENDS ${stage_stamp})

# The zip: the same folder with portable.txt in it. The asset names are
# Japanese: the archivers run in a UTF-8 locale whatever the caller's is
# (in the C locale libarchive cannot name them and the zip is not made).
set(QUORVEL_UTF8 ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8)
set(QUORVEL_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${QUORVEL_WINDOWS_NAME}.zip)
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/windows/portable.txt ${stage}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUORVEL_WINDOWS_ZIP}
  COMMAND ${QUORVEL_UTF8} ${CMAKE_COMMAND} -E tar cf ${QUORVEL_WINDOWS_ZIP} --format=zip ${QUORVEL_WINDOWS_NAME}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${stage}/portable.txt
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/windows
  DEPENDS quorvel_windows_stage
  COMMENT "Zipping ${QUORVEL_WINDOWS_NAME}.zip (portable)"
  VERBATIM)

# The installer, where Debian's nsis is installed.
find_program(QUORVEL_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_MAKENSIS)
  set(QUORVEL_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/${QUORVEL_WINDOWS_NAME}-setup.exe)
  add_custom_target(windows_installer
    COMMAND ${QUORVEL_UTF8} ${QUORVEL_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION_QUAD=${QUORVEL_VERSION_QUAD}
            -DSTAGE=${stage} -DICON=${QUORVEL_ICO} -DOUTFILE=${QUORVEL_WINDOWS_SETUP}
            ${CMAKE_SOURCE_DIR}/packaging/windows/quorvel.nsi
    DEPENDS quorvel_windows_stage
    COMMENT "Making ${QUORVEL_WINDOWS_NAME}-setup.exe (NSIS)"
    VERBATIM)
else()
  message(STATUS "makensis missing (apt-get install nsis): no windows_installer target")
endif()
