# Reliability checks: the klob-config fuzz target and its corpus replay, the
# soak driver of the whole shell, and the helpers of the fault scripts.
if(NOT KLOB_BUILD_TESTS)
  return()
endif()
set(KLOB_REL_DIR ${CMAKE_SOURCE_DIR}/tests)

# The checks the fuzz target makes on one input, shared by the replay of the
# seed corpus and by the fault scripts' file checker.
add_library(klob_config_checks STATIC
  ${KLOB_REL_DIR}/fuzz/config_invariants.cpp
  ${KLOB_REL_DIR}/fuzz/config_check_input.cpp)
target_include_directories(klob_config_checks PUBLIC ${KLOB_REL_DIR}/fuzz)
target_link_libraries(klob_config_checks PUBLIC klob_option)

add_executable(klob_config_replay ${KLOB_REL_DIR}/fuzz/config_replay.cpp)
target_link_libraries(klob_config_replay PRIVATE klob_config_checks)
file(GLOB klob_seed_corpus CONFIGURE_DEPENDS ${KLOB_REL_DIR}/fuzz/corpus/*)
add_test(NAME fuzz_config_seed_corpus COMMAND klob_config_replay ${klob_seed_corpus})

add_executable(klob_config_check ${KLOB_REL_DIR}/fault/config_check.cpp)
target_link_libraries(klob_config_check PRIVATE klob_config_checks)

# libFuzzer needs clang; the target only exists in a build configured with it
# (make fuzz sets one up).
option(KLOB_FUZZ "Build the libFuzzer target of the configuration reader" OFF)
if(KLOB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KLOB_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++-14)")
  endif()
  # The reader and everything it calls, compiled with coverage for the fuzzer.
  file(GLOB klob_fuzz_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/option/*.cpp ${CMAKE_SOURCE_DIR}/src/text/*.cpp)
  add_executable(klob_config_fuzz
    ${KLOB_REL_DIR}/fuzz/config_fuzz.cpp
    ${KLOB_REL_DIR}/fuzz/config_invariants.cpp
    ${KLOB_REL_DIR}/fuzz/config_check_input.cpp
    ${klob_fuzz_sources})
  target_include_directories(klob_config_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src ${KLOB_REL_DIR}/fuzz)
  target_compile_options(klob_config_fuzz PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(klob_config_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(klob_config_fuzz PRIVATE PkgConfig::SDL PkgConfig::SDL_IMAGE)
endif()

# The soak: the real shell, headless, under seeded random input. Link-time
# wraps let the driver see every ball step's outcome (to score the game on
# its own), fix the clock rand() is seeded from and the length of a track
# (so that a run repeats), and show only some of the frames.
# The input generator, the coverage of screens and the seams the soak shares
# with the scripted sessions of the replay checks.
add_library(klob_soak_parts OBJECT
  ${KLOB_REL_DIR}/soak/soak_input.cpp
  ${KLOB_REL_DIR}/soak/soak_coverage.cpp
  ${KLOB_REL_DIR}/soak/soak_seams.cpp
  ${KLOB_REL_DIR}/soak/soak_scratch.cpp)
target_include_directories(klob_soak_parts PUBLIC ${KLOB_REL_DIR}/soak)
target_link_libraries(klob_soak_parts PUBLIC klob_replay)
target_compile_definitions(klob_soak_parts PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

add_executable(klob_soak
  ${KLOB_REL_DIR}/soak/soak.cpp
  ${KLOB_REL_DIR}/soak/soak_checks.cpp)
target_link_libraries(klob_soak PRIVATE klob_soak_parts klob_config_checks)
target_link_options(klob_soak PRIVATE
  "LINKER:--wrap=_ZN4Ball4MoveEP6PaddleP6BucketP6TetradS5_P6Option"
  "LINKER:--wrap=time"
  "LINKER:--wrap=Mix_PlayingMusic"
  "LINKER:--wrap=SDL_Flip")
target_compile_definitions(klob_soak PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

# The fault scripts' helper, preloaded into the real binary: scripted input
# without a window, and writes of klob-config that fail or crawl.
# Only the plain build's copy is used: a sanitizer runtime cannot be
# preloaded into a binary built without one.
add_library(klob_fault_shim SHARED ${KLOB_REL_DIR}/fault/shim.cpp)
target_link_libraries(klob_fault_shim PRIVATE PkgConfig::SDL ${CMAKE_DL_LIBS})
