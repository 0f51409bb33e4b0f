# The folder lock on the file systems of memory cards (FAT, exFAT) with the
# real game, skipped where FUSE and root are not at hand.
if(NOT KLOB_BUILD_TESTS)
  return()
endif()
add_test(NAME lock_fat COMMAND ${CMAKE_SOURCE_DIR}/tests/lock_fat_test.sh ${KLOB_GAME_COMMAND})
set_tests_properties(lock_fat PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
