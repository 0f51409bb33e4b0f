// Seeded random input for the soak: keys (every binding, Escape, the menu
// keys, letters, anything), mouse motion and buttons, joystick axes and
// every button number the console's driver reports. Never SDL_QUIT.
#ifndef KLOB_TESTS_SOAK_INPUT_H
#define KLOB_TESTS_SOAK_INPUT_H

#include <SDL.h>

#include <random>
#include <string>
#include <vector>

struct GameShell;

class SoakInput {
public:
    explicit SoakInput(unsigned seed);

    // The events for the next frame, chosen for the screen g is on.
    std::vector<SDL_Event> Next(GameShell& g);
    // How far the clock moves before the next frame, in milliseconds.
    Uint32 NextStep();
    // A random number below n, from the soak's own generator.
    unsigned Below(unsigned n);
    // A klob-config of settings drawn at random from their listed values,
    // distinct key bindings and random allowed reactions, to start from.
    std::string StartConfig();

private:
    std::mt19937 gen;
    std::vector<int> heldKeys;
    std::vector<int> heldButtons;
    int idleFrames = 0;   // frames left without any input
    int focusFrames = 0;  // frames left in which a game is not paused

    SDL_Event Key(GameShell& g);
    SDL_Event Release();
    SDL_Event Mouse();
    SDL_Event Joystick();
    int PickKey(GameShell& g);
};

// Key events of a press or a release, as the keyboard gives them.
SDL_Event soak_key(Uint8 type, int sym, SDLMod mod = KMOD_NONE);

#endif
