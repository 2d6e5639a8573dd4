# Read by cpack itself, before it makes each package. The game's data has
# Japanese file names (item/SE/かすり.wav, ...), which cpack's archiver turns
# into the archive's names through the locale's character type: under the C
# locale (no LANG set, as on a fresh machine) it cannot, and the package
# fails. Packaging therefore runs in UTF-8 whatever locale cpack was started
# in; the archiver reads the variable when it adds the files.
set(_quorvel_ctype "$ENV{LC_ALL}")
if(_quorvel_ctype STREQUAL "")
  set(_quorvel_ctype "$ENV{LC_CTYPE}")
endif()
if(_quorvel_ctype STREQUAL "")
  set(_quorvel_ctype "$ENV{LANG}")
endif()
if(NOT _quorvel_ctype MATCHES "[Uu][Tt][Ff]-?8")
  set(ENV{LC_ALL} "C.UTF-8")
endif()
