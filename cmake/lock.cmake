# The folder lock: the program that takes it as the game does and then
# becomes another, as the game becomes the console's menu program (for
# klob_lock_test), and the lock on the file systems of memory cards (FAT,
# exFAT) with the real game, skipped where FUSE and root are not at hand.
if(NOT KLOB_BUILD_TESTS)
  return()
endif()
add_executable(klob_lock_helper ${CMAKE_SOURCE_DIR}/tests/lock_helper.cpp)
target_link_libraries(klob_lock_helper PRIVATE klob_klob)
klob_run_command(klob_lock_helper_command klob_lock_helper)
if(TARGET klob_lock_test)
  target_compile_definitions(klob_lock_test PRIVATE KLOB_LOCK_HELPER="${klob_lock_helper_command}")
  add_dependencies(klob_lock_test klob_lock_helper)
endif()

add_test(NAME lock_fat COMMAND ${CMAKE_SOURCE_DIR}/tests/lock_fat_test.sh ${KLOB_GAME_COMMAND})
set_tests_properties(lock_fat PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
