// Runs files through the recording fuzz target's checks without libFuzzer:
// the seed corpus in the test suite, and crash files when looking into one.
// Usage: klob_replay_corpus_check FILE...
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>

#include "replay_check_input.h"

int main(int argc, char** argv)
{
    int failed = 0, passed = 0;
    for (int i = 1; i < argc; i++) {
        std::ifstream f(argv[i], std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string input = s.str();
        std::string broken = check_recording_input((const uint8_t*)input.data(), input.size());
        if (!f || !broken.empty()) {
            failed++;
            printf("FAIL %s: %s\n", argv[i], f ? broken.c_str() : "cannot be read");
        } else {
            passed++;
        }
    }
    printf("%d passed, %d failed\n", passed, failed);
    return failed || passed == 0 ? 1 : 0;
}
