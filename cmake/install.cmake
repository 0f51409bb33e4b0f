# Installation (cmake --install, make install). By default the launcher
# `klob` goes in bin, the game binary in libexec/klob, the media in
# share/klob/media, and the desktop entry, the hicolor icon, the AppStream
# metainfo and the man page where GNUInstallDirs puts them. The first three
# are cache variables, relative to the prefix or absolute, so that a
# distribution package can lay the game out by its own rules (the Debian
# package: games, lib/games/klob, share/games/klob). DESTDIR is honoured as
# CMake does everywhere.
include(GNUInstallDirs)

set(KLOB_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the klob launcher is installed (relative to the prefix, or absolute)")
set(KLOB_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/klob CACHE STRING
    "Where the game binary is installed (relative to the prefix, or absolute)")
set(KLOB_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/klob CACHE STRING
    "Where the media directory is installed (relative to the prefix, or absolute)")

set(KLOB_APP_ID org.klob.Klob)
set(KLOB_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)

function(klob_full_install_dir var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
klob_full_install_dir(klob_full_bindir ${KLOB_INSTALL_BINDIR})
klob_full_install_dir(klob_full_gamedir ${KLOB_INSTALL_GAMEDIR})
klob_full_install_dir(klob_full_datadir ${KLOB_INSTALL_DATADIR})

# The launcher finds the game and the media from where it lies itself, so
# the tree can be installed under any prefix.
file(RELATIVE_PATH KLOB_LAUNCHER_TO_GAME ${klob_full_bindir} ${klob_full_gamedir}/klob)
file(RELATIVE_PATH KLOB_LAUNCHER_TO_MEDIA ${klob_full_bindir} ${klob_full_datadir}/media)
configure_file(${KLOB_DIST_DIR}/klob ${CMAKE_BINARY_DIR}/dist/klob @ONLY)

install(TARGETS klob RUNTIME DESTINATION ${KLOB_INSTALL_GAMEDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/klob DESTINATION ${KLOB_INSTALL_BINDIR})
install(DIRECTORY ${KLOB_MEDIA_DIR}/ DESTINATION ${KLOB_INSTALL_DATADIR}/media)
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
