# Replays: the scripted sessions recorded with the soak's input generator,
# each replayed with --check by the real game, the recording kept in
# tests/replays, the recording reader's seed corpus, and (in a KLOB_FUZZ
# build) the reader's libFuzzer target.
set(KLOB_REPLAY_DIR ${CMAKE_SOURCE_DIR}/tests)

add_executable(klob_sessions
  ${KLOB_REPLAY_DIR}/soak/sessions.cpp
  ${KLOB_REPLAY_DIR}/soak/soak_input.cpp
  ${KLOB_REPLAY_DIR}/soak/soak_coverage.cpp
  ${KLOB_REPLAY_DIR}/soak/soak_seams.cpp)
target_include_directories(klob_sessions PRIVATE ${KLOB_REPLAY_DIR}/soak)
target_link_libraries(klob_sessions PRIVATE klob_klob)
target_link_options(klob_sessions PRIVATE
  "LINKER:--wrap=_ZN4Ball4MoveEP6PaddleP6BucketP6TetradS5_P6Option"
  "LINKER:--wrap=time"
  "LINKER:--wrap=Mix_PlayingMusic"
  "LINKER:--wrap=SDL_Flip")
target_compile_definitions(klob_sessions PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

foreach(check sessions kept damaged readonly recorded)
  add_test(NAME replay_${check}
           COMMAND ${KLOB_REPLAY_DIR}/replays/replay_checks.sh ${check} $<TARGET_FILE:klob>
                   $<TARGET_FILE:klob_sessions> ${KLOB_MEDIA_DIR} ${KLOB_REPLAY_DIR}/replays)
  set_tests_properties(replay_${check} PROPERTIES TIMEOUT 300)
endforeach()
