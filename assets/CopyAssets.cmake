# cmake -DSOURCE=<assets dir> -DDESTINATION=<build asset dir> [-DQA=ON] -P CopyAssets.cmake
# Copies every file of SOURCE that is newer than its copy, keeping folders (but layouts/, whose
# files land at the top); skips the art sources and the build files. Files deleted from SOURCE stay in DESTINATION until it is cleaned.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
set(copied 0)
foreach(rel IN LISTS files)
  if(rel MATCHES "^art/" OR rel STREQUAL "CMakeLists.txt" OR rel STREQUAL "CopyAssets.cmake")
    continue()
  endif()
  # The QA console's files (qa/: its art manifest and its layouts) come only with the console.
  if(rel MATCHES "^qa/" AND (NOT QA OR rel STREQUAL "qa/art.json"))
    continue()
  endif()
  # Layouts are kept together in layouts/ (the console's in qa/) and looked up by bare name
  # ("error_popup.json").
  string(REGEX REPLACE "^(layouts|qa)/" "" out "${rel}")
  if("${SOURCE}/${rel}" IS_NEWER_THAN "${DESTINATION}/${out}")
    get_filename_component(folder "${DESTINATION}/${out}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${rel}" "${DESTINATION}/${out}")
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()
if(copied GREATER 0)
  message(STATUS "assets: ${copied} files copied")
endif()
