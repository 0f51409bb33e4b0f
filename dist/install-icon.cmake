# Installs KLOB_ICON (a PNG) as KLOB_ICON_NAME into the hicolor theme
# directory KLOB_ICON_THEME (relative to the prefix), under WxH/apps for the
# image's own width and height, read from its header.
file(READ "${KLOB_ICON}" header OFFSET 0 LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${KLOB_ICON} is not a PNG image")
endif()
string(SUBSTRING "${header}" 32 8 width_hex)
string(SUBSTRING "${header}" 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
file(INSTALL "${KLOB_ICON}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${KLOB_ICON_THEME}/${width}x${height}/apps"
     TYPE FILE RENAME "${KLOB_ICON_NAME}")
