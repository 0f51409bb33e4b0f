// A game pad laid out like the handheld: its buttons and hat turned into
// the handheld joystick's button numbers before the screens see them.
#ifndef KLOB_PLATFORM_PAD_H
#define KLOB_PLATFORM_PAD_H

#include <SDL.h>

// Button order of a pad that comes through SDL's game-controller mapping
// (SDL_GameController's order, which sdl12-compat passes on).
enum PadButton {
    PAD_A = 0,            // bottom face button
    PAD_B = 1,            // right
    PAD_X = 2,            // left
    PAD_Y = 3,            // top
    PAD_BACK = 4,
    PAD_GUIDE = 5,
    PAD_START = 6,
    PAD_LEFT_STICK = 7,
    PAD_RIGHT_STICK = 8,
    PAD_LEFT_SHOULDER = 9,
    PAD_RIGHT_SHOULDER = 10,
    PAD_DPAD_UP = 11,
    PAD_DPAD_DOWN = 12,
    PAD_DPAD_LEFT = 13,
    PAD_DPAD_RIGHT = 14
};

// The handheld's button number for a mapped pad's button, -1 for one the
// handheld has no counterpart of.
int pad_button(int button);

// Whether joystick buttons come in game-controller order. sdl12-compat
// (the 1.2 library with a patch level of 50 and above) reads
// SDL12COMPAT_USE_GAME_CONTROLLERS as a number when SDL starts; when it is
// not 0, only joysticks that SDL's game-controller mapping knows are listed
// at all, each in the mapping's order. Everything else (the handheld's own
// driver, the setting 0 or unset, the original SDL 1.2) gives raw numbers.
bool pad_mapped(const SDL_version* linked, const char* useGameControllers);

// Rewrites joystick events into the numbers the shell's tables read. A
// mapped pad's buttons become the handheld's (the rest are dropped); a raw
// joystick's buttons pass unchanged. Hat 0 of either kind presses and
// releases buttons 100 to 103 as its four directions come and go; every hat
// event, of any hat, is passed on after the buttons it made.
class PadInput {
public:
    PadInput();
    void SetMapped(bool m);
    bool IsMapped() const;
    // Forgets the hat's position.
    void Reset();
    // Writes the events in stands for into out (room for PAD_MAX_EVENTS)
    // and returns how many: 0 for an event that is dropped.
    int Translate(const SDL_Event& in, SDL_Event* out);

private:
    bool mapped;
    Uint8 hat;   // last position of hat 0, SDL_HAT_* bits
};

enum { PAD_MAX_EVENTS = 5 };   // two releases, two presses, the hat event

// The translator the shell's event stream uses.
PadInput& shell_pad();

#endif
