// Checks that each file named is a whole klob-config as the game writes it.
// Usage: klob_config_check FILE...
#include <stdio.h>

#include <string>

#include "config_invariants.h"

int main(int argc, char** argv)
{
    int bad = 0;
    for (int i = 1; i < argc; i++) {
        std::string broken = file_violation(slurp(argv[i]));
        if (!broken.empty()) {
            printf("%s: %s\n", argv[i], broken.c_str());
            bad++;
        }
    }
    return bad ? 1 : 0;
}
