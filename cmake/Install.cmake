# What `cmake --install` puts where, and the same layout in the build tree so that the game
# run from build/<type>/bin finds its data the way an installed one does:
#   bin/ridgeline                                  the game
#   share/ridgeline/data/                          its data tables
#   share/applications/<id>.desktop                the desktop entry
#   share/metainfo/<id>.metainfo.xml               the software-centre description
#   share/icons/hicolor/<N>x<N>/apps/<id>.png      the icon, drawn at build time
#   share/man/man6/ridgeline.6                     the manual page
# `cmake --build <dir> --target uninstall` (or `make uninstall`) removes what the last
# install wrote, and the folders it leaves empty.
set(RIDGELINE_STAGE ${CMAKE_BINARY_DIR})
string(TIMESTAMP RIDGELINE_RELEASE_DATE "%Y-%m-%d" UTC)

# The build tree's data folder is a link to the sources', so edits show at once.
file(MAKE_DIRECTORY ${RIDGELINE_STAGE}/${RIDGELINE_DATA_DIR})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/data ${RIDGELINE_STAGE}/${RIDGELINE_DATA_DIR}/data
     SYMBOLIC)

configure_file(${CMAKE_SOURCE_DIR}/dist/ridgeline.desktop.in
               ${RIDGELINE_STAGE}/${CMAKE_INSTALL_DATADIR}/applications/${RIDGELINE_APP_ID}.desktop
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/ridgeline.metainfo.xml.in
               ${RIDGELINE_STAGE}/${CMAKE_INSTALL_DATADIR}/metainfo/${RIDGELINE_APP_ID}.metainfo.xml
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/ridgeline.6.in
               ${RIDGELINE_STAGE}/${CMAKE_INSTALL_MANDIR}/man6/ridgeline.6 @ONLY)

set(RIDGELINE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(RIDGELINE_ICON_ROOT ${RIDGELINE_STAGE}/${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(icons "")
foreach(size IN LISTS RIDGELINE_ICON_SIZES)
  list(APPEND icons ${RIDGELINE_ICON_ROOT}/${size}x${size}/apps/${RIDGELINE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND ridgeline-icons ${RIDGELINE_ICON_ROOT} ${RIDGELINE_APP_ID}
  DEPENDS ridgeline-icons
  COMMENT "Drawing the game's icons")
add_custom_target(ridgeline_icons ALL DEPENDS ${icons})

install(TARGETS ridgeline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/data DESTINATION ${RIDGELINE_DATA_DIR})
install(FILES ${RIDGELINE_STAGE}/${CMAKE_INSTALL_DATADIR}/applications/${RIDGELINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RIDGELINE_STAGE}/${CMAKE_INSTALL_DATADIR}/metainfo/${RIDGELINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RIDGELINE_STAGE}/${CMAKE_INSTALL_MANDIR}/man6/ridgeline.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size IN LISTS RIDGELINE_ICON_SIZES)
  install(FILES ${RIDGELINE_ICON_ROOT}/${size}x${size}/apps/${RIDGELINE_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DPREFIX=${CMAKE_INSTALL_PREFIX} -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what the last install wrote")
