// What must hold for the settings object after it has read any
// configuration file, and for any file the game writes.
#ifndef KLOB_TESTS_FUZZ_CONFIG_INVARIANTS_H
#define KLOB_TESTS_FUZZ_CONFIG_INVARIANTS_H

#include <string>

class Option;

// Empty when every setting holds one of its listed values, the high-score
// tables are sorted best first and every name is one word of at most five
// characters; else what broke.
std::string option_violation(Option& o);

// Empty when each setting that no other entry overrides holds the last
// value the file at path gives it (a fresh object's where it gives none):
// the five key bindings, stored as read also where two of them end up
// equal, and the display and audio settings, which no difficulty level
// changes. The entries are taken as the reader's scanner takes them. Else
// the first setting that differs.
std::string written_violation(Option& o, const char* path);

// Empty when text is a whole written file: the 78 lines in their order,
// "key = int", the score lines with " : name" and every value listed; else
// the first line that is not.
std::string file_violation(const std::string& text);

// Everything the file carries, one line per group, for comparing two
// objects. Names are shown as the file holds them (an empty name as "_").
// With readBack, what reading o's file gives: a Custom level brings
// marathon back on.
std::string option_state(Option& o, bool readBack = false);

// Reads path whole; "" when it cannot be read.
std::string slurp(const char* path);

#endif
