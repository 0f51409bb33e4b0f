// What must hold for the settings object after it has read any
// configuration file, and for any file the game writes.
#ifndef KLOB_TESTS_FUZZ_CONFIG_INVARIANTS_H
#define KLOB_TESTS_FUZZ_CONFIG_INVARIANTS_H

#include <string>

class Option;

// Empty when every setting holds one of its listed values, the five key
// bindings are distinct, the high-score tables are sorted best first and
// every name is one word of at most five characters; else what broke.
std::string option_violation(Option& o);

// Empty when text is a whole written file: the 78 lines in their order,
// "key = int", the score lines with " : name", every value listed and the
// key codes distinct; else the first line that is not.
std::string file_violation(const std::string& text);

// Everything the file carries, one line per group, for comparing two
// objects. Names are shown as the file holds them (an empty name as "_").
// With readBack, what reading o's file gives: a Custom level brings full
// screen and marathon back on.
std::string option_state(Option& o, bool readBack = false);

// Reads path whole; "" when it cannot be read.
std::string slurp(const char* path);

#endif
