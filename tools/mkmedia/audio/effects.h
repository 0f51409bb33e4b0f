// The game's sound effects, rendered as mono samples in -1..1.
#ifndef KLOB_MKAUDIO_EFFECTS_H
#define KLOB_MKAUDIO_EFFECTS_H

#include <vector>

constexpr int kEffectRate = 22050;

struct Effect {
    const char* file;
    std::vector<float> (*make)();
};

const std::vector<Effect>& effects();

#endif
