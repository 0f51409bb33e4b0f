// Runs files through the fuzz target's checks without libFuzzer: the seed
// corpus in the test suite, and crash files when looking into one.
// Usage: klob_config_replay FILE...
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "config_check_input.h"
#include "config_invariants.h"

int main(int argc, char** argv)
{
    std::string config = scratch_config_path("klob-replay");
    if (config.empty()) {
        perror("klob replay: scratch directory");
        return 2;
    }
    int failed = 0, passed = 0;
    for (int i = 1; i < argc; i++) {
        std::string input = slurp(argv[i]);
        std::string broken =
            check_config_input((const uint8_t*)input.data(), input.size(), config);
        if (broken.empty()) {
            passed++;
        } else {
            failed++;
            printf("FAIL %s: %s\n", argv[i], broken.c_str());
        }
    }
    unlink(config.c_str());
    rmdir(config.substr(0, config.rfind('/')).c_str());
    printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
