# Fails when code in a folder of src includes a header from a folder on a
# higher level. The levels are the README's source layout, bottom up; folders
# on one level (written with commas) may include each other.
set(levels
  "maths,picture,lettering,sound_mix"
  "platform"
  "core"
  "input"
  "assets,audio"
  "player,enemy,boss,story,fx"
  "profile"
  "render"
  "ui"
  "replay"
  "main")
set(level 0)
foreach(group ${levels})
  string(REPLACE "," ";" group "${group}")
  foreach(folder ${group})
    set(level_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(uphill "")
foreach(f ${sources})
  string(REGEX MATCH "/src/([a-z_]+)/" _ ${f})
  set(from ${CMAKE_MATCH_1})
  if(NOT DEFINED level_of_${from})
    list(APPEND uphill "${f}: folder ${from} has no level (add it to the README and here)")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  foreach(line ${lines})
    string(REGEX MATCH "\"([a-z_]+)/" _ "${line}")
    set(to ${CMAKE_MATCH_1})
    if(NOT DEFINED level_of_${to})
      continue()
    endif()
    if(level_of_${to} GREATER level_of_${from})
      string(STRIP "${line}" line)
      list(APPEND uphill "${f}: ${line} (${from} is below ${to})")
    endif()
  endforeach()
endforeach()
if(uphill)
  string(REPLACE ";" "\n" uphill "${uphill}")
  message(FATAL_ERROR "includes that go up a level:\n${uphill}")
endif()
message(STATUS "folder layers: every include in src goes to its own level or a lower one")
