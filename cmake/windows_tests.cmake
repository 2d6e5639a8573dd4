# The tests of the Windows build, run under Wine (CMAKE_CROSSCOMPILING_EMULATOR)
# in a Wine prefix of the build's own (build-windows/wine), made by the first
# test: the golden runs played by quorvel-sim.exe, every program linked with
# nothing but Windows' own DLLs, and the smoke test of the libraries.
enable_testing()
set(QUORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(wine_environment "WINEPREFIX=${QUORVEL_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")

foreach(program quorvel quorvel-sim)
  add_test(NAME WindowsDlls.${program}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${CMAKE_SOURCE_DIR}/tests/windows/check_dlls.cmake)
endforeach()

enable_language(C)
add_executable(quorvel-windows-smoke tests/windows/smoke.c)
target_link_libraries(quorvel-windows-smoke PRIVATE PkgConfig::SMOKE)
target_compile_options(quorvel-windows-smoke PRIVATE -Wall -Wextra -Werror)
add_test(NAME WindowsDlls.quorvel-windows-smoke
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvel-windows-smoke> -DOBJDUMP=${CMAKE_OBJDUMP}
          -P ${CMAKE_SOURCE_DIR}/tests/windows/check_dlls.cmake)

if(NOT QUORVEL_WINE)
  message(STATUS "Wine missing: the tests under Wine are not defined")
  return()
endif()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " QUORVEL_RUNNER)

# The prefix, made once before every test that runs a program under Wine.
add_test(NAME Wine.Prefix COMMAND ${QUORVEL_WINE} wineboot --init)
set_tests_properties(Wine.Prefix PROPERTIES FIXTURES_SETUP wine_prefix ENVIRONMENT "${wine_environment}")

# The golden runs, on the SDL backend (quorvel-sim.exe) and on the bare one
# (quorvel-sim-bare.exe): the same digests and thumbnails as on Linux.
file(GLOB GOLDEN_RUNS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/golden/*.golden)
set(golden_sims GoldenWine quorvel-sim golden-diff GoldenWineBare quorvel-sim-bare golden-diff/bare)
while(golden_sims)
  list(POP_FRONT golden_sims family sim diff_folder)
  foreach(golden ${GOLDEN_RUNS})
    get_filename_component(name ${golden} NAME_WE)
    add_test(NAME ${family}.${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/golden_run.sh $<TARGET_FILE:${sim}> ${golden}
              ${CMAKE_BINARY_DIR}/${diff_folder}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${family}.${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
      ENVIRONMENT "${wine_environment};QUORVEL_RUNNER=${QUORVEL_RUNNER}")
  endforeach()
endwhile()

# The smoke test of the libraries, in a private X server with the game's own Japanese font.
find_file(QUORVEL_SMOKE_FONT ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_SMOKE_FONT)
  add_test(NAME WindowsSmoke.UnderWine
    COMMAND ${CMAKE_SOURCE_DIR}/tests/run_in_xvfb.sh
            ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh ${QUORVEL_WINE} ${CMAKE_BINARY_DIR}/wine-smoke
            $<TARGET_FILE:quorvel-windows-smoke> Z:${QUORVEL_SMOKE_FONT} Z:${CMAKE_BINARY_DIR}/smoke-frame.png)
  set_tests_properties(WindowsSmoke.UnderWine PROPERTIES PASS_REGULAR_EXPRESSION "windows smoke: ok")
endif()

# The game itself in a private X server: the title shows, F11's full screen
# is kept in %APPDATA%\quorvel\settings.ini and read on the next start. Its
# own Wine prefix, as it empties the game's folder in %APPDATA% first.
add_test(NAME WindowsGame.UnderWine
  COMMAND ${CMAKE_SOURCE_DIR}/tests/run_in_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/windows/game_under_wine.sh
          ${QUORVEL_WINE} ${CMAKE_BINARY_DIR}/wine-game $<TARGET_FILE:quorvel> ${CMAKE_BINARY_DIR}/game-under-wine)
set_tests_properties(WindowsGame.UnderWine PROPERTIES PASS_REGULAR_EXPRESSION "game under wine: ok")

# The same from a portable copy (the laid-out folder with portable.txt, in a
# folder of the test's own): the setting is kept beside the program.
set(portable_copy ${CMAKE_BINARY_DIR}/windows/portable-test)
add_test(NAME WindowsGame.PortableUnderWine
  COMMAND bash -c "set -e; \"$0\" --build \"$1\" --target quorvel_windows_stage >/dev/null; rm -rf \"$2\"; cp -r \"$3\" \"$2\"; cp \"$4\" \"$2\"; exec \"$5\" \"$6\" \"$7\" \"$8\" \"$2/quorvel.exe\" \"$9\" portable"
          ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${portable_copy} ${CMAKE_BINARY_DIR}/windows/${QUORVEL_WINDOWS_NAME}
          ${CMAKE_SOURCE_DIR}/packaging/windows/portable.txt ${CMAKE_SOURCE_DIR}/tests/run_in_xvfb.sh
          ${CMAKE_SOURCE_DIR}/tests/windows/game_under_wine.sh ${QUORVEL_WINE} ${CMAKE_BINARY_DIR}/wine-portable
          ${CMAKE_BINARY_DIR}/game-under-wine-portable)
set_tests_properties(WindowsGame.PortableUnderWine PROPERTIES PASS_REGULAR_EXPRESSION "game under wine: ok"
  RUN_SERIAL ON)

# The portable zip (made by the test: `windows_zip` is not part of the
# default build) unpacked in a folder of its own.
add_test(NAME WindowsZip.RunsFromAnyFolder
  COMMAND bash -c "\"$0\" --build \"$1\" --target windows_zip >/dev/null && exec \"$2\" \"$3\" \"$4\" \"$5\" paths"
          ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/windows/zip_runs_anywhere.sh
          ${QUORVEL_WINE} ${QUORVEL_WINDOWS_ZIP} ${CMAKE_SOURCE_DIR})
set_tests_properties(WindowsZip.RunsFromAnyFolder PROPERTIES FIXTURES_REQUIRED wine_prefix
  ENVIRONMENT "${wine_environment}" RUN_SERIAL ON)

# A replay recorded on Linux plays back under Wine and the other way round,
# where a Linux build's driver is at hand (the release preset's, by default).
set(QUORVEL_LINUX_SIM ${CMAKE_SOURCE_DIR}/build/quorvel-sim CACHE FILEPATH
    "A Linux build's quorvel-sim, for the replays played across the two builds")
if(EXISTS ${QUORVEL_LINUX_SIM})
  add_test(NAME WindowsReplay.AcrossBuilds
    COMMAND ${CMAKE_SOURCE_DIR}/tests/replay_across.sh ${QUORVEL_LINUX_SIM} "under Wine" ${QUORVEL_WINE}
            $<TARGET_FILE:quorvel-sim>)
  set_tests_properties(WindowsReplay.AcrossBuilds PROPERTIES FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "${wine_environment}")
else()
  message(STATUS "No Linux quorvel-sim at ${QUORVEL_LINUX_SIM}: WindowsReplay.AcrossBuilds is not defined")
endif()

# --help and --version from the GUI program, as on Linux; a wrong argument is refused with 2.
add_test(NAME WindowsGame.Version COMMAND ${QUORVEL_WINE} $<TARGET_FILE:quorvel> --version)
add_test(NAME WindowsGame.Help COMMAND ${QUORVEL_WINE} $<TARGET_FILE:quorvel> --help)
add_test(NAME WindowsGame.WrongArgument
  COMMAND bash -c "\"$0\" \"$1\" --bogus; test $? -eq 2" ${QUORVEL_WINE} $<TARGET_FILE:quorvel>)
set_tests_properties(WindowsGame.Version PROPERTIES PASS_REGULAR_EXPRESSION "^quorvel ${PROJECT_VERSION}\n$")
set_tests_properties(WindowsGame.Help PROPERTIES PASS_REGULAR_EXPRESSION "%APPDATA%.quorvel")
set_tests_properties(WindowsGame.Version WindowsGame.Help WindowsGame.WrongArgument PROPERTIES
  FIXTURES_REQUIRED wine_prefix ENVIRONMENT "${wine_environment}")

# The unit tests that need nothing of Linux, built for Windows and run under
# Wine: play, the maths, the picture, menus, files of the game's own format,
# and pads through SDL's game controllers.
# The rest start programs, send signals, read the XDG folders or hold the
# game to the Linux libraries; they run in the Linux build.
set(QUORVEL_WINDOWS_UNIT_TESTS
  autoplay_test background_test bomb_test boss_patterns_test boss_test bullets_test
  catalogue_test compositor_test effects_test enemies_test game_math_test golden_test
  high_scores_test hits_test input_test items_test lasers_test list_menu_test menus_test
  name_entry_test pacing_test play_maths_test player_test practice_history_test
  readme_settings_test render_test replay_file_test results_test scene_machine_test
  screen_effects_test shot_patterns_test sound_test story_test title_screens_test
  trace_reader_test triangle_fill_test
  platform_pad_test)  # SDL's virtual game controllers through the game's pad mapping
set(unit_sources ${CMAKE_SOURCE_DIR}/tests/test_world.cpp ${CMAKE_SOURCE_DIR}/tests/trace_reader.cpp)
foreach(name ${QUORVEL_WINDOWS_UNIT_TESTS})
  list(APPEND unit_sources ${CMAKE_SOURCE_DIR}/tests/${name}.cpp)
endforeach()
if(TARGET gtest_main)
  add_executable(quorvel_windows_tests ${unit_sources})
  quorvel_link_game(quorvel_windows_tests ${QUORVEL_BACKEND} quorvel_sim_lib)
  target_link_libraries(quorvel_windows_tests PRIVATE quorvel_lettering gtest_main PkgConfig::SDL2)
  target_include_directories(quorvel_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(quorvel_windows_tests PRIVATE
    QUORVEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QUORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUORVEL_VERSION="${PROJECT_VERSION}"
    QUORVEL_ASSETGEN="${QUORVEL_ASSETGEN}"
    QUORVEL_SCORE_WRITER=""
    QUORVEL_RUNNER="${QUORVEL_RUNNER}")
  quorvel_target_options(quorvel_windows_tests)
  add_dependencies(quorvel_windows_tests quorvel_assets quorvel_glyph_atlas)
  # Left out under Wine, for what the tests themselves do there, not the
  # game: two compare the log with a path std::filesystem spells with
  # backslashes where the game writes '/'; two make Japanese asset names
  # through std::filesystem's narrow strings, which MinGW reads in the ANSI
  # code page, not UTF-8.
  set(unit_filter "-HighScores.AMergedWriteThatCannotLockIsTriedAgainAndGivenUp")
  string(APPEND unit_filter ":HighScores.AResultNotSavedIsSaidOnTheScreenUntilAWriteLands")
  string(APPEND unit_filter ":CatalogueMissingTest.OneMissingFileDoesNotDisturbTheOthers")
  string(APPEND unit_filter ":ScreenEffectsTest.TitleCardLoadsItsPictureWhenShownAndFreesItAtTheEnd")
  add_test(NAME WindowsUnit.UnderWine
    COMMAND ${QUORVEL_WINE} $<TARGET_FILE:quorvel_windows_tests> --gtest_filter=${unit_filter})
  set_tests_properties(WindowsUnit.UnderWine PROPERTIES FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "${wine_environment};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
