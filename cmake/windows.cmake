# Windows, cross-built with cmake/mingw-w64-x86_64.cmake (the `windows`
# preset) against the static libraries of scripts/windows-deps.sh. The game
# there is on SDL2 for its window, input and sound card and libvorbis for its
# music; its pictures come through the game's own PNG reader and its text
# from the glyph atlas, so SDL_image, SDL_ttf, FreeType, fontconfig, iconv and
# ALSA are not linked (the smoke test of the libraries still links the first
# ones: tests/windows).
include(cmake/prefix_libraries.cmake)
quorvel_prefix_libraries(Windows QUORVEL_WINDOWS_DEPS scripts/windows-deps.sh)
pkg_check_modules(SMOKE REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf vorbisfile vorbisenc vorbis ogg
                  libpng freetype2)

# localtime_r, which the game's dates use, from MinGW-w64's <time.h>
# (over localtime_s), as the C library of every POSIX system has it.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# Windows' own hardening (Debian's flags are not all for PE: gcc 12 for
# MinGW crashes on -fstack-clash-protection, and -z relro has no meaning
# there): the stack protector, fortified C library calls, and programs that
# load at a random address (64-bit entropy) with data never executable.
if(QUORVEL_WINDOWS_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
endif()

# The game's own program: the GUI subsystem (no console window behind it);
# its manifest, icon and version come with cmake/windows_package.cmake.
function(quorvel_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
