# The interface's translations: assets/locale/<code>.po, compiled by msgfmt into
# share/ridgeline/locale/<code>.mo in the build tree (and installed beside the data).
find_program(RIDGELINE_MSGFMT msgfmt REQUIRED)
set(RIDGELINE_LOCALE_STAGE ${CMAKE_BINARY_DIR}/${RIDGELINE_DATA_DIR}/locale)
file(GLOB RIDGELINE_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/locale/*.po)
set(catalogues "")
foreach(po IN LISTS RIDGELINE_PO_FILES)
  get_filename_component(code ${po} NAME_WE)
  set(mo ${RIDGELINE_LOCALE_STAGE}/${code}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RIDGELINE_LOCALE_STAGE}
    COMMAND ${RIDGELINE_MSGFMT} --check-format --check-header -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} translations")
  list(APPEND catalogues ${mo})
endforeach()
add_custom_target(ridgeline_locale ALL DEPENDS ${catalogues})
install(DIRECTORY ${RIDGELINE_LOCALE_STAGE} DESTINATION ${RIDGELINE_DATA_DIR})
