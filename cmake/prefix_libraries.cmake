# The libraries the game links on a target whose libraries a script builds
# into a prefix from Debian's sources (scripts/windows-deps.sh,
# scripts/web-deps.sh): SDL2 (PkgConfig::SDL2) and Ogg Vorbis
# (PkgConfig::MEDIA), found through pkg-config in the prefix alone (the
# toolchain file points it there). Without them, configuring stops and names
# the script to run and the variable that names the prefix.
macro(quorvel_prefix_libraries target_name prefix_variable script)
  if(NOT EXISTS "${${prefix_variable}}/lib/pkgconfig/sdl2.pc")
    message(FATAL_ERROR "No ${target_name} libraries in ${${prefix_variable}}: run ${script} "
                        "(or set ${prefix_variable} to the prefix it built)")
  endif()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(MEDIA REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
  message(STATUS "${target_name} libraries in ${${prefix_variable}}: sdl2 ${SDL2_VERSION}, "
                 "vorbisfile ${MEDIA_vorbisfile_VERSION}, ogg ${MEDIA_ogg_VERSION}")
endmacro()
