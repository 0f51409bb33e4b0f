// Test harness: every test runs headless (SDL's dummy video and audio
// drivers, a 320x240 screen already set) in a scratch working directory of
// its own whose "media" is a link to the generated media.
#ifndef KLOB_TESTS_HARNESS_H
#define KLOB_TESTS_HARNESS_H

#include <SDL.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "core/ticks.h"

// The screen surface set up by the harness (320x240, 16 bits).
SDL_Surface* test_screen();

// Directory of the generated media, as the build knows it.
const char* media_source_dir();

// Replaces the scratch directory's media link with an empty directory of
// its own, for tests that need files missing or made by hand.
void use_own_media_dir();

// Copies one generated media file into an own media directory
// (use_own_media_dir() must have been called).
bool copy_media_file(const char* name);

// Captures what the code under test prints on standard output.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string Text();     // everything printed since construction
private:
    int saved;
    std::string path;
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
};

// Starts the program args[0] (a path: for one of the build's programs, the
// command the build gives, which in a cross build runs it under the
// emulator) with the arguments after it, in a fresh process that inherits
// the working directory and open descriptors. env holds additions to the
// environment (name, value, ..., nullptr); out, when given, is the file that
// receives the program's standard output and error. Gives the process id,
// or -1. A test never forks itself instead: a copy of the test process
// inherits its SDL threads' locks as they were, and may wait on one forever.
pid_t start_program(const std::vector<std::string>& args, const char* const* env = nullptr,
                    const char* out = nullptr);

// Whole-file helpers; read_file gives "" for a file that cannot be read.
std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& contents);

// The lines of s without their newlines; a last line without one is marked
// with "<no newline>" appended.
std::vector<std::string> split_lines(const std::string& s);

// Line n (from 1) of a newline-joined text such as a menu's, or
// "<no line n>".
std::string text_line(const char* text, int n);

// Reads a pixel of a surface as 0xRRGGBB.
Uint32 pixel_rgb(SDL_Surface* s, int x, int y);

#endif
