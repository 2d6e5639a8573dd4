# Fails when game code outside src/platform, the headless driver in
# tools/sim or the sitting fuzzer in tools/sitting_fuzz includes a system
# media header. (The asset generator may use the
# libraries directly.)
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
if(leaks)
  message(FATAL_ERROR "system headers outside src/platform:\n${leaks}")
endif()
message(STATUS "platform sealed: no system media header outside src/platform (src, tools/sim, tools/sitting_fuzz)")
