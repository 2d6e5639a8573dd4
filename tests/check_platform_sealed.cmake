# Fails when a system header is included where it does not belong:
#  - SDL and the media libraries only in the SDL backend (src/platform/sdl):
#    not in the rest of the platform, the game, the headless driver in
#    tools/sim or the sitting fuzzer in tools/sitting_fuzz (the asset
#    generator may use the libraries directly);
#  - the shared parts of the platform (src/platform itself) and the bare
#    backend (src/platform/bare) see nothing but the C++ library: the
#    operating system's headers belong to its glue (src/platform/posix,
#    src/platform/windows) and to the SDL backend;
#  - the folders below the platform see no system library at all, not even
#    the operating system's: only the C++ library and the compiler's SIMD
#    intrinsics.
# The C++ library's headers are written as <name>, with no folder and no .h.
set(media_header "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|vorbis/|ogg/|png\\.h|ft2build|freetype/|fontconfig/|alsa/|iconv\\.h)")
set(cxx_header "<[a-z_]+>")
set(intrinsics_header "<[a-z]*intrin\\.h>")

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tools/sim/*.cpp ${SOURCE_DIR}/tools/sim/*.h
     ${SOURCE_DIR}/tools/sitting_fuzz/*.cpp ${SOURCE_DIR}/tools/sitting_fuzz/*.h)
set(leaks "")
foreach(f ${sources})
  if(f MATCHES "/src/platform/sdl/")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "${media_header}")
  if(lines)
    list(APPEND leaks "${f}: ${lines} (SDL and the media libraries belong to src/platform/sdl)")
  endif()
endforeach()

# Files that may include only the headers `allowed` matches: the reason
# `why` is named for each one that includes anything else.
function(keep_to allowed why)
  if(NOT ARGN)
    list(APPEND leaks "${why}: no sources found")
  endif()
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line ${lines})
      if(NOT line MATCHES "${allowed}")
        string(STRIP "${line}" line)
        list(APPEND leaks "${f}: ${line} (${why})")
      endif()
    endforeach()
  endforeach()
  set(leaks "${leaks}" PARENT_SCOPE)
endfunction()

file(GLOB platform_shared ${SOURCE_DIR}/src/platform/*.cpp ${SOURCE_DIR}/src/platform/*.h)
keep_to("${cxx_header}" "src/platform shares nothing of a system" ${platform_shared})
file(GLOB_RECURSE platform_bare ${SOURCE_DIR}/src/platform/bare/*.cpp
     ${SOURCE_DIR}/src/platform/bare/*.h)
if(platform_bare)
  keep_to("${cxx_header}" "src/platform/bare needs nothing but the C++ library" ${platform_bare})
endif()
foreach(folder maths picture lettering sound_mix)
  file(GLOB_RECURSE pure ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.h)
  keep_to("(${cxx_header}|${intrinsics_header})" "src/${folder} sees no system library" ${pure})
endforeach()
if(leaks)
  string(REPLACE ";" "\n" leaks "${leaks}")
  message(FATAL_ERROR "system headers where they do not belong:\n${leaks}")
endif()
message(STATUS "platform sealed: SDL and the media libraries only in src/platform/sdl, and none but the C++ library's headers in the shared platform, the bare backend, src/maths, src/picture, src/lettering and src/sound_mix")
