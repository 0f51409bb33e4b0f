# The pictures of the game for its documents and its port: klob_preview
# plays a fixed game headless and writes a screen of play, the title screen
# and the rule icons, at 2x, into preview/ of the build, beside the contact
# sheet. The copies kept in
# docs/ (shown by the README) must hold the same pixels: the test
# preview_docs compares them and says how to refresh them.
if(KLOB_BUILD_MEDIA AND KLOB_BUILD_TESTS AND NOT KLOB_SANITIZE)
  pkg_check_modules(PREVIEW_CAIRO REQUIRED IMPORTED_TARGET cairo)

  add_executable(klob_preview
    ${CMAKE_SOURCE_DIR}/tools/preview/main.cpp
    ${CMAKE_SOURCE_DIR}/tools/preview/picture.cpp
    ${CMAKE_SOURCE_DIR}/tools/preview/player.cpp)
  target_link_libraries(klob_preview PRIVATE klob_perf_scene PkgConfig::PREVIEW_CAIRO)
  target_compile_definitions(klob_preview PRIVATE KLOB_MEDIA_DIR="${KLOB_MEDIA_DIR}")

  set(preview_dir ${CMAKE_BINARY_DIR}/preview)
  set(preview_files ${preview_dir}/play.png ${preview_dir}/play-2x.png ${preview_dir}/title-2x.png)
  foreach(icon ball-bounce ball-ignore ball-join ball-die
          tetrad-move tetrad-ignore tetrad-join tetrad-break tetrad-die tetrad-rotate tetrad-drop
          stack-break stack-ignore stack-join stack-die stack-linebreak)
    list(APPEND preview_files ${preview_dir}/icons/${icon}.png)
  endforeach()
  # The game draws from every generated image.
  get_directory_property(preview_images DIRECTORY ${CMAKE_SOURCE_DIR}/tools/mkmedia/images
                         DEFINITION image_files)

  add_custom_command(
    OUTPUT ${preview_files}
    COMMAND klob_preview ${preview_dir}
    DEPENDS klob_preview ${preview_images}
    COMMENT "Playing a game for the pictures in ${preview_dir}"
    VERBATIM)
  add_custom_target(preview ALL DEPENDS ${preview_files})
  add_dependencies(preview media)

  add_test(NAME preview_docs
           COMMAND klob_preview --compare ${CMAKE_SOURCE_DIR}/docs ${preview_dir})
endif()
