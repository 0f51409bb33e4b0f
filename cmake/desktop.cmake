# The game's picture on X screens of several sizes: the window against the
# work area, full screen at whole-number scales (tests/screen_xvfb.sh).
if(KLOB_BUILD_TESTS)
  add_test(NAME screen_xvfb
           COMMAND ${CMAKE_SOURCE_DIR}/tests/screen_xvfb.sh ${KLOB_GAME_COMMAND} ${KLOB_MEDIA_DIR})
  set_tests_properties(screen_xvfb PROPERTIES TIMEOUT 240)
endif()
