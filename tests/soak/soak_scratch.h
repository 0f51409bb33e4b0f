// The working directory of a headless run of the whole game.
#ifndef KLOB_TESTS_SOAK_SCRATCH_H
#define KLOB_TESTS_SOAK_SCRATCH_H

#include <string>

// Makes /tmp/NAME-XXXXXX with a link to the generated media (KLOB_MEDIA
// from the environment, else the build's) and goes into it. Returns its
// path, empty when that fails.
std::string enter_scratch_dir(const char* name);

#endif
