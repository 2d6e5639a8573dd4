# The tests of the web build: the page in chromium, and under node the golden
# runs played by quorvel-sim.js (the bare backend, on one thread, the
# picture's vector layer in SIMD128), which must give the same state digests
# and thumbnails as on Linux, and keep replays that play back in a fresh
# process; a replay recorded on Linux played under node and the other way
# round; and pictures drawn under node, the same bytes as Linux's.
enable_testing()
# The page in Debian's chromium, headless (skipped without it): the title's
# picture in the canvas, the screenshot kept in build-web/page/title.png.
add_test(NAME WebPage.TitleInChromium
  COMMAND ${CMAKE_SOURCE_DIR}/tests/web/page_in_chromium.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/page/title.png)
set_tests_properties(WebPage.TitleInChromium PROPERTIES SKIP_RETURN_CODE 77)
if(NOT QUORVEL_NODE)
  # Nothing to run them with: one test says so, and counts as skipped.
  add_test(NAME GoldenNode.NodeMissing COMMAND sh -c "echo 'node is missing: the golden runs under node are skipped'; exit 77")
  set_tests_properties(GoldenNode.NodeMissing PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " QUORVEL_RUNNER)
file(GLOB GOLDEN_RUNS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/golden/*.golden)
foreach(golden ${GOLDEN_RUNS})
  get_filename_component(name ${golden} NAME_WE)
  add_test(NAME GoldenNode.${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/golden_run.sh $<TARGET_FILE:quorvel-sim> ${golden}
            ${CMAKE_BINARY_DIR}/golden-diff
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(GoldenNode.${name} PROPERTIES ENVIRONMENT "QUORVEL_RUNNER=${QUORVEL_RUNNER}")
endforeach()

# Where a Linux build's driver is at hand (the release preset's, by default).
set(QUORVEL_LINUX_SIM ${CMAKE_SOURCE_DIR}/build/quorvel-sim CACHE FILEPATH
    "A Linux build's quorvel-sim, for the replays played across the two builds")
if(EXISTS ${QUORVEL_LINUX_SIM})
  add_test(NAME WebReplay.AcrossBuilds
    COMMAND ${CMAKE_SOURCE_DIR}/tests/replay_across.sh ${QUORVEL_LINUX_SIM} "under node"
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quorvel-sim>)
else()
  message(STATUS "No Linux quorvel-sim at ${QUORVEL_LINUX_SIM}: WebReplay.AcrossBuilds is not defined")
endif()
# Pictures drawn through the vector layer's SIMD128 path, with the pictures
# loaded on the one thread, are those of Linux's driver on the same (bare)
# backend, byte for byte (the SDL backend's text comes from SDL_ttf).
set(QUORVEL_LINUX_BARE_SIM ${CMAKE_SOURCE_DIR}/build/quorvel-sim-bare CACHE FILEPATH
    "A Linux build's quorvel-sim-bare, for the pictures drawn by the two builds")
if(EXISTS ${QUORVEL_LINUX_BARE_SIM})
  add_test(NAME WebPictures.AcrossBuilds
    COMMAND ${CMAKE_SOURCE_DIR}/tests/pictures_across.sh ${QUORVEL_LINUX_BARE_SIM} "under node"
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quorvel-sim>)
else()
  message(STATUS "No Linux quorvel-sim-bare at ${QUORVEL_LINUX_BARE_SIM}: WebPictures.AcrossBuilds is not defined")
endif()
