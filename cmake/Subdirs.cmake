# Adds every folder (recursively, parents first) under ROOT that holds a
# CMakeLists.txt, so that a new service or test folder needs no edit here.
# RIDGELINE_SKIP_DIRS (a list of folders relative to the source root) leaves
# some out, for building one part while another is half-written.
set(RIDGELINE_SKIP_DIRS "" CACHE STRING "Folders (relative to the source root) to leave out")
function(ridgeline_add_subdirs root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${d})
    set(skip FALSE)
    foreach(s IN LISTS RIDGELINE_SKIP_DIRS)
      if(rel STREQUAL s OR rel MATCHES "^${s}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
