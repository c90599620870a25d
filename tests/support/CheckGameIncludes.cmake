# Fails when a game source under GAME_DIR includes a back end: SDL, libcurl or SQLite headers, or
# a header from one of the platform's back-end folders (sdl/, curl/, sqlite/, substitute/). The
# game reaches the platform through its abstract headers and null back ends only.
#   cmake -DGAME_DIR=<Classes> -P CheckGameIncludes.cmake
file(GLOB_RECURSE sources "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
set(back_end_include "^[ \t]*#[ \t]*include[ \t]*[<\"]((SDL|SDL2/|curl/|sqlite3)|([^\">]*/)?(sdl|curl|sqlite|substitute)/)")
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "${back_end_include}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${GAME_DIR}" "${source}")
    list(APPEND offenders "${name}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "game sources include back-end headers:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "${count} game sources include no back-end header")
