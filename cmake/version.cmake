# The game's version: project()'s VERSION in the top CMakeLists, the one
# number for the game (klob --version), the header of its recordings and the
# Debian package (debian/changelog, which a test holds to it). It reaches
# the code as KLOB_VERSION, in the one source that defines it.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/replay/recfile.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KLOB_VERSION="${PROJECT_VERSION}")
