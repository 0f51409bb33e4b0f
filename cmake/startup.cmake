# Starts of the real game on X displays: one that resets whenever its last
# client goes, one that no server holds, one that comes up late. Each start
# must end in a window or in status 1 with the message.
if(KLOB_BUILD_TESTS)
  add_test(NAME startup_xvfb
           COMMAND ${CMAKE_SOURCE_DIR}/tests/startup_xvfb.sh ${KLOB_GAME_COMMAND} ${KLOB_MEDIA_DIR})
  set_tests_properties(startup_xvfb PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
endif()
