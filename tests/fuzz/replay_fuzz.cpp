// libFuzzer target: any bytes as a recording.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "replay_check_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string broken = check_recording_input(data, size);
    // The abort makes libFuzzer take the input for a crash and keep it; the reason goes to stderr
    // first.
    if (!broken.empty()) {
        fprintf(stderr, "recording reader invariant broken: %s\n", broken.c_str());
        abort();
    }
    return 0;
}
