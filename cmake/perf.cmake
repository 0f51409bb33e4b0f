# Performance: the frame benchmarks (make bench) and the instruction count
# of a play frame under callgrind, a test of the ordinary suite.
if(NOT KLOB_BUILD_TESTS)
  return()
endif()

# The busy game both of them play.
add_library(klob_perf_scene STATIC ${CMAKE_SOURCE_DIR}/tests/perf/scene.cpp)
target_include_directories(klob_perf_scene PUBLIC ${CMAKE_SOURCE_DIR}/tests/perf)
target_link_libraries(klob_perf_scene PUBLIC klob_klob)
target_compile_definitions(klob_perf_scene PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(klob_bench
    ${CMAKE_SOURCE_DIR}/bench/klob_bench.cpp
    ${CMAKE_SOURCE_DIR}/bench/floor_reporter.cpp
    ${CMAKE_SOURCE_DIR}/bench/startup.cpp)
  target_link_libraries(klob_bench PRIVATE klob_perf_scene benchmark::benchmark)
else()
  message(STATUS "Google Benchmark not found: no klob_bench (install libbenchmark-dev)")
endif()

add_executable(klob_perf_frames ${CMAKE_SOURCE_DIR}/tests/perf/frames.cpp)
target_include_directories(klob_perf_frames PRIVATE ${CMAKE_SOURCE_DIR}/tools/qemu-count)
target_link_libraries(klob_perf_frames PRIVATE klob_perf_scene)

# The qemu plugin that counts an emulated program's instructions between
# the marks it sets; it runs inside the host's qemu, so only a native build
# makes it (unsanitized: qemu could not load it otherwise), and a cross
# build is told where it is.
if(NOT CMAKE_CROSSCOMPILING AND NOT KLOB_SANITIZE)
  add_library(klob_qemu_count MODULE ${CMAKE_SOURCE_DIR}/tools/qemu-count/count.cpp)
endif()
set(KLOB_QEMU_COUNT "" CACHE FILEPATH "The host build's counting qemu plugin (libklob_qemu_count.so)")
set(KLOB_FRAME_BUDGET_EMULATED 2500000 CACHE STRING
    "Instructions a play frame with its flip may cost on the emulated target")

# Instruction counts mean something only for the optimised game, and
# valgrind cannot run a sanitized one. callgrind counts the native game;
# a cross build's game is counted under its emulator by the plugin.
string(TOLOWER "${CMAKE_BUILD_TYPE}" klob_build_type)
if(NOT KLOB_SANITIZE AND klob_build_type MATCHES "^(release|relwithdebinfo)$")
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME perf_instructions
             COMMAND ${CMAKE_SOURCE_DIR}/tests/perf/instructions.sh $<TARGET_FILE:klob_perf_frames>)
    set_tests_properties(perf_instructions PROPERTIES TIMEOUT 600)
    # The plugin, which counts the ARM game, checked against callgrind here.
    find_program(KLOB_QEMU_NATIVE qemu-${CMAKE_SYSTEM_PROCESSOR})
    if(KLOB_QEMU_NATIVE)
      add_test(NAME perf_count_agreement
               COMMAND ${CMAKE_SOURCE_DIR}/tests/perf/count_agreement.sh
                       $<TARGET_FILE:klob_perf_frames> $<TARGET_FILE:klob_qemu_count>
                       ${KLOB_QEMU_NATIVE})
      set_tests_properties(perf_count_agreement PROPERTIES TIMEOUT 600)
    else()
      message(STATUS "qemu-${CMAKE_SYSTEM_PROCESSOR} not found: no perf_count_agreement (install qemu-user)")
    endif()
  elseif(KLOB_QEMU_COUNT AND CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME perf_instructions_emulated
             COMMAND ${CMAKE_SOURCE_DIR}/tests/perf/qemu_instructions.sh ${KLOB_QEMU_COUNT} 32
                     ${KLOB_FRAME_BUDGET_EMULATED} $<TARGET_FILE:klob_perf_frames>
                     ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(perf_instructions_emulated PROPERTIES TIMEOUT 600)
  endif()
endif()

# The images as the game holds them draw what their plain display-format
# copies with alpha draw, pixel for pixel.
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(perf_pixels_test ${CMAKE_SOURCE_DIR}/tests/perf/pixels_test.cpp)
target_link_libraries(perf_pixels_test PRIVATE klob_perf_scene GTest::gtest GTest::gtest_main)
gtest_discover_tests(perf_pixels_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300)
