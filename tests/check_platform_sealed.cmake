# Fails when game code outside src/platform, the headless driver in
# tools/sim or the sitting fuzzer in tools/sitting_fuzz includes a system
# media header, or code below the platform includes any system header but
# the C++ library's. (The asset generator may use the libraries directly.)
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tools/sim/*.cpp ${SOURCE_DIR}/tools/sim/*.h
     ${SOURCE_DIR}/tools/sitting_fuzz/*.cpp ${SOURCE_DIR}/tools/sitting_fuzz/*.h)
set(leaks "")
foreach(f ${sources})
  if(f MATCHES "/src/platform/")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|vorbis/|ogg/|png\\.h|ft2build|freetype/|fontconfig/|alsa/|iconv\\.h)")
  if(lines)
    list(APPEND leaks "${f}: ${lines}")
  endif()
endforeach()

# The folders below the platform see no system library at all, not even the
# operating system's: only the C++ library and the compiler's SIMD
# intrinsics, written as <name> with no folder and no .h, or <*intrin.h>.
foreach(folder maths picture lettering sound_mix)
  file(GLOB_RECURSE pure ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.h)
  if(NOT pure)
    list(APPEND leaks "src/${folder}: no sources found")
  endif()
  foreach(f ${pure})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line ${lines})
      if(NOT line MATCHES "<([a-z_]+|[a-z]*intrin\\.h)>")
        string(STRIP "${line}" line)
        list(APPEND leaks "${f}: ${line} (src/${folder} sees no system library)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(leaks)
  string(REPLACE ";" "\n" leaks "${leaks}")
  message(FATAL_ERROR "system headers outside src/platform:\n${leaks}")
endif()
message(STATUS "platform sealed: no system media header outside src/platform (src, tools/sim, tools/sitting_fuzz), and none but the C++ library's in src/maths, src/picture, src/lettering and src/sound_mix")
