// One fuzz input run through the reader and the writer.
#ifndef KLOB_TESTS_FUZZ_CONFIG_CHECK_INPUT_H
#define KLOB_TESTS_FUZZ_CONFIG_CHECK_INPUT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// Writes data as the file path, reads it into a fresh settings object
// pointed at that path, writes that back and reads the written file into
// another one. Empty when all of it held; else what broke.
std::string check_config_input(const uint8_t* data, size_t size, const std::string& path);

// A klob-config path in a new scratch directory; "" when none can be made.
std::string scratch_config_path(const char* prefix);

#endif
