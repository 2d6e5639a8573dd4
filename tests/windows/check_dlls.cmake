cmake_minimum_required(VERSION 3.25)
# Fails when PROGRAM (a Windows executable) imports a DLL that Windows does not
# ship: every library of the game is to be linked in. OBJDUMP reads the
# import table. A DLL of Windows' own that is missing here is added to the
# list once it is known to ship with every Windows 10.
set(windows_dlls
  advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
  oleaut32.dll setupapi.dll shell32.dll user32.dll version.dll winmm.dll)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${PROGRAM} imports no DLL at all: not a Windows program?")
endif()
set(foreign "")
set(names "")
foreach(line ${lines})
  string(REPLACE "DLL Name: " "" name "${line}")
  string(STRIP "${name}" name)
  list(APPEND names ${name})
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST windows_dlls)
    list(APPEND foreign ${name})
  endif()
endforeach()
list(JOIN names " " names)
if(foreign)
  list(JOIN foreign " " foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not ship: ${foreign} (all: ${names})")
endif()
message(STATUS "only Windows' own DLLs: ${names}")
