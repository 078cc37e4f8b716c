# Adds every folder (recursively, parents first) under ROOT that holds a
# CMakeLists.txt, so that a new service or test folder needs no edit here.
function(ridgeline_add_subdirs root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()
