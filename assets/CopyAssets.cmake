# cmake -DSOURCE=<assets dir> -DDESTINATION=<build asset dir> -P CopyAssets.cmake
# Copies every file of SOURCE that is newer than its copy, keeping folders; skips the art sources
# and the build files. Files deleted from SOURCE stay in DESTINATION until it is cleaned.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
set(copied 0)
foreach(rel IN LISTS files)
  if(rel MATCHES "^art/" OR rel STREQUAL "CMakeLists.txt" OR rel STREQUAL "CopyAssets.cmake")
    continue()
  endif()
  if("${SOURCE}/${rel}" IS_NEWER_THAN "${DESTINATION}/${rel}")
    get_filename_component(folder "${DESTINATION}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${rel}" "${DESTINATION}/${rel}")
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()
if(copied GREATER 0)
  message(STATUS "assets: ${copied} files copied")
endif()
