# Installation (cmake --install, make install): the game binary in
# libexec/klob, the media in share/klob/media, the launcher `klob` in bin,
# the desktop entry, the icon in the hicolor theme, the AppStream metainfo
# and the man page. DESTDIR is honoured as CMake does everywhere.
include(GNUInstallDirs)

set(KLOB_APP_ID org.klob.Klob)
set(KLOB_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/klob)
set(KLOB_DATA_DIR ${CMAKE_INSTALL_DATADIR}/klob)
set(KLOB_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)

# The launcher finds the game and the media from where it lies itself, so
# the tree can be installed under any prefix.
file(RELATIVE_PATH KLOB_LAUNCHER_TO_GAME ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/klob/klob)
file(RELATIVE_PATH KLOB_LAUNCHER_TO_MEDIA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/klob/media)
configure_file(${KLOB_DIST_DIR}/klob ${CMAKE_BINARY_DIR}/dist/klob @ONLY)

install(TARGETS klob RUNTIME DESTINATION ${KLOB_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/klob DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KLOB_MEDIA_DIR}/ DESTINATION ${KLOB_DATA_DIR}/media)
install(FILES ${KLOB_DIST_DIR}/${KLOB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KLOB_DIST_DIR}/${KLOB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KLOB_DIST_DIR}/klob.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon goes into the hicolor size directory of its real size, read from
# the generated image when installing (it does not exist at configure time).
install(CODE "set(KLOB_ICON \"${KLOB_MEDIA_DIR}/icon.png\")
set(KLOB_ICON_NAME \"${KLOB_APP_ID}.png\")
set(KLOB_ICON_THEME \"${CMAKE_INSTALL_DATADIR}/icons/hicolor\")")
install(SCRIPT ${KLOB_DIST_DIR}/install-icon.cmake)
