# Replays: the scripted sessions recorded with the soak's input generator,
# each replayed with --check by the real game, the recording kept in
# tests/replays, the recording reader's seed corpus, and (in a KLOB_FUZZ
# build) the reader's libFuzzer target.
if(NOT KLOB_BUILD_TESTS)
  return()
endif()
set(KLOB_REPLAY_DIR ${CMAKE_SOURCE_DIR}/tests)

# The sessions take the soak's input generator and seams
# (cmake/reliability.cmake).
add_executable(klob_sessions ${KLOB_REPLAY_DIR}/soak/sessions.cpp)
target_link_libraries(klob_sessions PRIVATE klob_soak_parts)
# The soak's link-time wraps, whatever they are.
get_target_property(klob_soak_wraps klob_soak LINK_OPTIONS)
target_link_options(klob_sessions PRIVATE ${klob_soak_wraps})
target_compile_definitions(klob_sessions PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

klob_run_command(klob_sessions_command klob_sessions)
foreach(check sessions kept damaged readonly recorded)
  add_test(NAME replay_${check}
           COMMAND ${KLOB_REPLAY_DIR}/replays/replay_checks.sh ${check} ${KLOB_GAME_COMMAND}
                   ${klob_sessions_command} ${KLOB_MEDIA_DIR} ${KLOB_REPLAY_DIR}/replays)
  set_tests_properties(replay_${check} PROPERTIES TIMEOUT 300)
endforeach()

# The recording reader's checks, on the seed corpus in the suite.
add_executable(klob_replay_corpus_check
  ${KLOB_REPLAY_DIR}/fuzz/replay_corpus_check.cpp
  ${KLOB_REPLAY_DIR}/fuzz/replay_check_input.cpp)
target_include_directories(klob_replay_corpus_check PRIVATE ${KLOB_REPLAY_DIR}/fuzz)
target_link_libraries(klob_replay_corpus_check PRIVATE klob_replay)
file(GLOB klob_replay_corpus CONFIGURE_DEPENDS ${KLOB_REPLAY_DIR}/fuzz/replay_corpus/*)
add_test(NAME fuzz_replay_seed_corpus
         COMMAND klob_replay_corpus_check ${klob_replay_corpus} ${KLOB_REPLAY_DIR}/replays/timed-2min.klobrec)

if(KLOB_FUZZ)
  add_executable(klob_replay_fuzz
    ${KLOB_REPLAY_DIR}/fuzz/replay_fuzz.cpp
    ${KLOB_REPLAY_DIR}/fuzz/replay_check_input.cpp
    ${CMAKE_SOURCE_DIR}/src/replay/recfile.cpp
    ${CMAKE_SOURCE_DIR}/src/replay/recread.cpp
    ${CMAKE_SOURCE_DIR}/src/replay/recwrite.cpp)
  target_include_directories(klob_replay_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src ${KLOB_REPLAY_DIR}/fuzz)
  target_compile_options(klob_replay_fuzz PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(klob_replay_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(klob_replay_fuzz PRIVATE PkgConfig::SDL)
  # Checksums taken as right: the fuzzer reaches the frames behind them.
  target_compile_definitions(klob_replay_fuzz PRIVATE FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
endif()

# The frame cost of recording, for make bench.
add_executable(klob_record_bench ${KLOB_REPLAY_DIR}/replays/record_bench.cpp)
target_link_libraries(klob_record_bench PRIVATE klob_perf_scene klob_replay)
