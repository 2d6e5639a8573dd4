# Windows, cross-built with cmake/mingw-w64-x86_64.cmake (the `windows`
# preset) against the static libraries of scripts/windows-deps.sh. The game's
# own targets are not defined for Windows yet: its platform layer has no
# Windows half so far, and fontconfig, ALSA and iconv have no place there.
# What this build makes is the smoke test of the libraries (tests/windows).
if(NOT EXISTS "${QUORVEL_WINDOWS_DEPS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "No Windows libraries in ${QUORVEL_WINDOWS_DEPS}: run scripts/windows-deps.sh "
                      "(or set QUORVEL_WINDOWS_DEPS to the prefix it built)")
endif()

# The same two sets as on Linux, less what Windows does not have.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
pkg_check_modules(MEDIA REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg libpng freetype2)
set(found "")
foreach(module sdl2 SDL2_image SDL2_ttf)
  list(APPEND found "${module} ${SDL2_${module}_VERSION}")
endforeach()
foreach(module vorbis ogg libpng freetype2)
  list(APPEND found "${module} ${MEDIA_${module}_VERSION}")
endforeach()
list(JOIN found ", " found)
message(STATUS "Windows libraries in ${QUORVEL_WINDOWS_DEPS}: ${found}")
message(STATUS "The game itself does not build for Windows yet: this build makes "
               "quorvel-windows-smoke alone (scripts/windows-smoke.sh runs it under Wine)")

enable_language(C)
add_executable(quorvel-windows-smoke tests/windows/smoke.c)
target_link_libraries(quorvel-windows-smoke PRIVATE PkgConfig::SDL2 PkgConfig::MEDIA)
target_compile_options(quorvel-windows-smoke PRIVATE -Wall -Wextra -Werror)

# Its tests: it runs under Wine in a private X server with the game's own
# Japanese font, and it needs no DLL but Windows' own.
enable_testing()
find_file(QUORVEL_SMOKE_FONT ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_WINE AND QUORVEL_SMOKE_FONT)
  # Wine's drive Z: is the root of the host's file system.
  add_test(NAME WindowsSmoke.UnderWine
    COMMAND ${CMAKE_SOURCE_DIR}/tests/run_in_xvfb.sh
            ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh ${QUORVEL_WINE} ${CMAKE_BINARY_DIR}/wine
            $<TARGET_FILE:quorvel-windows-smoke> Z:${QUORVEL_SMOKE_FONT} Z:${CMAKE_BINARY_DIR}/smoke-frame.png)
  set_tests_properties(WindowsSmoke.UnderWine PROPERTIES PASS_REGULAR_EXPRESSION "windows smoke: ok")
else()
  message(STATUS "Wine or fonts-ipafont-gothic missing: WindowsSmoke.UnderWine is not defined")
endif()
add_test(NAME WindowsSmoke.SystemDllsOnly
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvel-windows-smoke> -DOBJDUMP=${CMAKE_OBJDUMP}
          -P ${CMAKE_SOURCE_DIR}/tests/windows/check_dlls.cmake)
