// libFuzzer target: any bytes as klob-config.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "config_check_input.h"

static std::string config;

// The scratch file and its directory go when the fuzzer ends normally.
static void remove_scratch()
{
    std::string dir = config.substr(0, config.rfind('/'));
    unlink(config.c_str());
    rmdir(dir.c_str());
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    config = scratch_config_path("klob-fuzz");
    if (config.empty()) {
        perror("klob fuzz: scratch directory");
        exit(1);
    }
    atexit(remove_scratch);
    // The settings object reports nothing worth keeping here.
    if (!freopen("/dev/null", "w", stdout))
        exit(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string broken = check_config_input(data, size, config);
    if (!broken.empty()) {
        fprintf(stderr, "klob-config invariant broken: %s\n", broken.c_str());
        abort();
    }
    return 0;
}
