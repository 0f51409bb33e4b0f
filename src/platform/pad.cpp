#include "platform/pad.h"

#include <stdlib.h>

// Button numbers of the handheld's joystick driver.
enum {
    HH_LEFT_FACE = 0,     // move left
    HH_BOTTOM_FACE = 1,   // move down; RETURN on the menus
    HH_RIGHT_FACE = 2,    // move right
    HH_TOP_FACE = 3,      // rotate clockwise
    HH_LEFT_SHOULDER = 4, // rotate counter-clockwise
    HH_RIGHT_SHOULDER = 5,// rotate clockwise
    HH_START = 6,         // pause; ESC on the music menu
    HH_UP = 100,
    HH_DOWN = 101,
    HH_LEFT = 102,
    HH_RIGHT = 103
};

int pad_button(int button)
{
    switch (button) {
    case PAD_X: return HH_LEFT_FACE;
    case PAD_A: return HH_BOTTOM_FACE;
    case PAD_B: return HH_RIGHT_FACE;
    case PAD_Y: return HH_TOP_FACE;
    case PAD_LEFT_SHOULDER: return HH_LEFT_SHOULDER;
    case PAD_RIGHT_SHOULDER: return HH_RIGHT_SHOULDER;
    case PAD_START: return HH_START;
    case PAD_DPAD_UP: return HH_UP;
    case PAD_DPAD_DOWN: return HH_DOWN;
    case PAD_DPAD_LEFT: return HH_LEFT;
    case PAD_DPAD_RIGHT: return HH_RIGHT;
    default: return -1;
    }
}

bool pad_mapped(const SDL_version* linked, const char* useGameControllers)
{
    enum { COMPAT_PATCH = 50 };
    if (!linked || linked->major != 1 || linked->minor != 2 || linked->patch < COMPAT_PATCH)
        return false;
    return useGameControllers && atoi(useGameControllers) != 0;
}

PadInput::PadInput() : mapped(false), hat(SDL_HAT_CENTERED) {}

void PadInput::SetMapped(bool m)
{
    mapped = m;
}

bool PadInput::IsMapped() const
{
    return mapped;
}

void PadInput::Reset()
{
    hat = SDL_HAT_CENTERED;
}

// The four hat directions and the buttons they stand for, releases
// written before presses.
static const struct {
    Uint8 bit;
    Uint8 button;
} HAT_BUTTONS[] = {
    {SDL_HAT_UP, HH_UP}, {SDL_HAT_DOWN, HH_DOWN}, {SDL_HAT_LEFT, HH_LEFT}, {SDL_HAT_RIGHT, HH_RIGHT}};

static SDL_Event hat_button(Uint8 which, Uint32 type, Uint8 button)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.which = which;
    e.jbutton.button = button;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

int PadInput::Translate(const SDL_Event& in, SDL_Event* out)
{
    switch (in.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        if (!mapped) {
            out[0] = in;
            return 1;
        }
        int b = pad_button(in.jbutton.button);
        if (b < 0)
            return 0;
        out[0] = in;
        out[0].jbutton.button = (Uint8)b;
        return 1;
    }
    case SDL_JOYHATMOTION: {
        int n = 0;
        if (in.jhat.hat == 0) {
            Uint8 now = in.jhat.value;
            for (const auto& d : HAT_BUTTONS)
                if ((hat & d.bit) && !(now & d.bit))
                    out[n++] = hat_button(in.jhat.which, SDL_JOYBUTTONUP, d.button);
            for (const auto& d : HAT_BUTTONS)
                if (!(hat & d.bit) && (now & d.bit))
                    out[n++] = hat_button(in.jhat.which, SDL_JOYBUTTONDOWN, d.button);
            hat = now;
        }
        // The motion itself goes on as well: it is input like any other
        // (it leaves the idle high-score tables).
        out[n++] = in;
        return n;
    }
    default:
        out[0] = in;
        return 1;
    }
}

PadInput& shell_pad()
{
    static PadInput pad;
    return pad;
}
