// The checks the recording reader's fuzz target makes on one input, shared
// with the replay of its seed corpus in the test suite.
#ifndef KLOB_TESTS_REPLAY_CHECK_INPUT_H
#define KLOB_TESTS_REPLAY_CHECK_INPUT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// Reads the bytes as a recording. Empty when everything holds: a status
// with its reason, every frame's readings, events and answers inside what
// was read, and a readable recording written out again reads back the
// same. Else what broke.
std::string check_recording_input(const uint8_t* data, size_t size);

#endif
