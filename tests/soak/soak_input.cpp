/*
 * Plays the part of a random player: each frame it turns draws from one seeded generator into SDL
 * events, weighted by the current screen. Two counters shape longer stretches, one for leaving the
 * game alone and one for sticking with a game without pausing it. Pressed keys and joystick
 * buttons are remembered in short lists, from which later releases are drawn. As all choices share
 * the generator, adding, removing or reordering a draw changes everything that follows for the
 * same seed.
 */
#include "soak_input.h"

#include <string.h>

#include "klob/klob.h"

namespace {

const int JOY_BUTTONS[] = {0, 1, 2, 3, 4, 5, 6, 100, 101, 102, 103, 104, 105, 106, 107};

// Both ends of the signed 16-bit range, and neighbouring values around 0 and around plus and minus
// 10000.
const int AXIS_VALUES[] = {-32768, -20000, -10001, -10000, -1, 0, 1, 10000, 10001, 20000, 32767};

// Keys the screens react to, beside the five bindings.
const int SCREEN_KEYS[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_UP,    SDLK_DOWN,      SDLK_LEFT,
                           SDLK_RIGHT,  SDLK_SPACE,  SDLK_f,     SDLK_BACKSPACE, SDLK_LSHIFT,
                           SDLK_RSHIFT, SDLK_x,      SDLK_m,     SDLK_a,         SDLK_s,
                           SDLK_PRINT,  SDLK_q,      SDLK_RETURN, SDLK_UP,       SDLK_DOWN};

}  // namespace

SDL_Event soak_key(Uint8 type, int sym, SDLMod mod)
{
    SDL_Event e;
    // Zeroed so that the fields not set below are the same in every run.
    memset(&e, 0, sizeof(e));
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = (SDLKey)sym;
    e.key.keysym.mod = mod;
    return e;
}

SoakInput::SoakInput(unsigned seed) : gen(seed) {}

// Takes a plain remainder rather than a standard distribution, whose results may differ between
// libraries for the same seed. A bound of 0 gives 0 instead of dividing by zero.
unsigned SoakInput::Below(unsigned n)
{
    return n ? (unsigned)(gen() % n) : 0;
}

int SoakInput::PickKey(GameShell& g)
{
    // On the menu screens the player mostly moves about and picks lines.
    bool menus = g.state == TITLE_SCREEN || g.state == OPTION_SCREEN || g.state == CONTROL_SCREEN;
    if (menus && Below(2) == 0) {
        // Down is listed twice, so it comes up in half of the draws and the choice tends to travel
        // through the whole menu.
        static const int MENU_KEYS[] = {SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN};
        return MENU_KEYS[Below(4)];
    }
    // A player sticking with a game drops pieces more than anything.
    if (focusFrames > 0 && g.state == PLAY_SCREEN && Below(2) == 0)
        return g.opt->GetKey(2);
    unsigned r = Below(100);
    // The title's q ends the run (the soak then restarts the game); keep it
    // rare so that the run also gets deep into games.
    if (r < 40 && g.state == PLAY_SCREEN)
        return g.opt->GetKey((int)Below(KEY_BINDINGS));
    if (r < 48)
        return g.opt->GetKey((int)Below(KEY_BINDINGS));
    if (r < 88) {
        int k = SCREEN_KEYS[Below(sizeof(SCREEN_KEYS) / sizeof(SCREEN_KEYS[0]))];
        // Only 1 in 100 of the q draws from this table is kept; the others become Down.
        if (k == SDLK_q && Below(100) != 0)
            return SDLK_DOWN;
        // During a focused stretch Escape is always replaced in play. Otherwise 3 in 4 are, so
        // some still get through.
        if (k == SDLK_ESCAPE && g.state == PLAY_SCREEN && (focusFrames > 0 || Below(4) != 0))
            return g.opt->GetKey(2);
        return k;
    }
    if (r < 96)
        return SDLK_a + (int)Below(26);
    return (int)Below(SDLK_LAST + 40);   // anything, also codes no key has
}

SDL_Event SoakInput::Key(GameShell& g)
{
    int sym = PickKey(g);
    SDLMod mod = KMOD_NONE;
    if (Below(6) == 0)
        mod = Below(2) ? KMOD_LSHIFT : KMOD_RSHIFT;
    // At most six presses are remembered. A further one is still sent, but no release is queued
    // for it. The same key can be listed twice and then gets two releases.
    if (heldKeys.size() < 6)
        heldKeys.push_back(sym);
    return soak_key(SDL_KEYDOWN, sym, mod);
}

SDL_Event SoakInput::Release()
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    // With both lists filled a coin decides; with only one filled, that one is used.
    if (!heldButtons.empty() && (heldKeys.empty() || Below(2))) {
        size_t i = Below((unsigned)heldButtons.size());
        e.type = SDL_JOYBUTTONUP;
        e.jbutton.button = (Uint8)heldButtons[i];
        e.jbutton.state = SDL_RELEASED;
        heldButtons.erase(heldButtons.begin() + (long)i);
        return e;
    }
    // With nothing held, a release without a press is sent, which the game has to cope with as
    // well.
    if (heldKeys.empty())
        return soak_key(SDL_KEYUP, SDLK_SPACE);
    size_t i = Below((unsigned)heldKeys.size());
    int sym = heldKeys[i];
    heldKeys.erase(heldKeys.begin() + (long)i);
    return soak_key(SDL_KEYUP, sym);
}

SDL_Event SoakInput::Mouse()
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    unsigned r = Below(10);
    if (r < 7) {
        e.type = SDL_MOUSEMOTION;
        // Most motions stay within 60 either way and a quarter reach up to 400. Drawing below 2 *
        // span + 1 and taking off span gives both ends: for 60, 0 to 120 becomes -60 to 60.
        int span = Below(4) == 0 ? 400 : 60;
        e.motion.xrel = (Sint16)((int)Below((unsigned)(2 * span + 1)) - span);
        e.motion.yrel = (Sint16)((int)Below((unsigned)(2 * span + 1)) - span);
    } else {
        // Draws 7 and 8 press and 9 releases, independently of each other, so presses and releases
        // need not pair up.
        e.type = r < 9 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = (Uint8)(1 + Below(5));
        e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

SDL_Event SoakInput::Joystick()
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    unsigned r = Below(10);
    if (r < 4) {
        e.type = SDL_JOYAXISMOTION;
        // Axes 0 and 1 share 7 in 8 of the draws; axis 2 gets the rest.
        e.jaxis.axis = (Uint8)(Below(8) == 0 ? 2 : Below(2));
        e.jaxis.value = (Sint16)(Below(5) == 0 ? (int)Below(65536) - 32768
                                               : AXIS_VALUES[Below(sizeof(AXIS_VALUES) /
                                                                   sizeof(AXIS_VALUES[0]))]);
    } else {
        e.type = SDL_JOYBUTTONDOWN;
        // One in 12 is any number from 0 to 255, the full range of the event's 8-bit button field.
        int b = Below(12) == 0 ? (int)Below(256)
                               : JOY_BUTTONS[Below(sizeof(JOY_BUTTONS) / sizeof(JOY_BUTTONS[0]))];
        // button 6 pauses a game
        if (b == 6 && focusFrames > 0)
            b = 1;
        e.jbutton.button = (Uint8)b;
        e.jbutton.state = SDL_PRESSED;
        if (heldButtons.size() < 4)
            heldButtons.push_back(b);
    }
    return e;
}

std::vector<SDL_Event> SoakInput::Next(GameShell& g)
{
    std::vector<SDL_Event> events;
    // Idle frames return before the focus counter is touched, so a focused stretch is put on hold
    // and not used up.
    if (idleFrames > 0) {
        idleFrames--;
        return events;
    }
    // Now and then the player leaves the game alone: the title screen then
    // turns to the tables, and a game runs on by itself.
    if (Below(3000) == 0) {
        idleFrames = 200 + (int)Below(3000);
        return events;
    }
    // Now and then the player sticks with a game, long enough for a timed
    // one to run out.
    if (focusFrames > 0)
        focusFrames--;
    else if (g.state == PLAY_SCREEN && Below(g.marathonMode ? 600 : 300) == 0)
        focusFrames = 3000 + (int)Below(6000);
    // Leaving by "Quit" ends the loop and the soak starts the game again:
    // mostly move off it instead.
    if (g.state == TITLE_SCREEN && g.mainMenu->GetChoice() == 7 && Below(50) != 0) {
        // This press is not added to the held keys, so no release is queued for it.
        events.push_back(soak_key(SDL_KEYDOWN, Below(2) ? SDLK_UP : SDLK_DOWN));
        return events;
    }
    unsigned r = Below(100);
    // 55 in 100 frames get no event, 35 get one and 10 get two to four.
    int count = r < 55 ? 0 : r < 90 ? 1 : 2 + (int)Below(3);
    for (int i = 0; i < count; i++) {
        // The whole batch is picked from the state g has now, before the caller has handled any of
        // it, so later events may reach a different screen than the one they were chosen for.
        unsigned kind = Below(100);
        if (kind < 50)
            events.push_back(Key(g));
        else if (kind < 68)
            events.push_back(Release());
        else if (kind < 82)
            events.push_back(Mouse());
        else
            events.push_back(Joystick());
    }
    return events;
}

std::string SoakInput::StartConfig()
{
    struct Setting {
        const char* key;
        std::vector<int> values;
    };
    const Setting settings[] = {
        {"fullscreen", {0, 1}},
        {"music", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"soundfx", {0, 1}},
        {"marathon", {0, 1}},
        {"level", {0, 1, 2, 3, 4}},
        {"speed", {0, 1, 2}},
        {"junk", {0, 2, 4, 6}},
        {"padplacement", {0, 1, 2}},
        {"padsize", {0, 1, 2, 3, 4, 5}},
        {"tetspeedup", {0, 1}},
        {"ballspeedsup", {0, 1}},
        {"randomrule", {0, 1}},
        {"rulefrequency", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"videobpp", {16, 24, 32}},
        {"audiobuffers", {512, 1024, 2048, 4096}},
        {"audiofreq", {22050, 44100}},
    };
    std::string out;
    for (const Setting& s : settings)
        out += std::string(s.key) + " = " +
               std::to_string(s.values[Below((unsigned)s.values.size())]) + "\n";
    std::vector<int> keys = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE,
                             SDLK_a,    SDLK_d,     SDLK_s,    SDLK_w,  SDLK_RETURN};
    const char* bindings[] = {"keytetleft", "keytetright", "keytetdown", "keytetcw", "keytetccw"};
    for (const char* b : bindings) {
        size_t i = Below((unsigned)keys.size());
        out += std::string(b) + " = " + std::to_string(keys[i]) + "\n";
        // A drawn key leaves the list, which keeps the bindings distinct. Ten keys for five
        // bindings means the list cannot run out.
        keys.erase(keys.begin() + (long)i);
    }
    // Each reaction is allowed in 3 of 4 draws, independently of the others.
    for (const char* rule : {"ballstacknone", "stackkillsball", "stackbouncesball",
                             "balljoinsstack", "ballkillsstack", "ballbreaksstack",
                             "balllinebreakstack", "balltetradnone", "tetradkillsball",
                             "tetradbouncesball", "balljoinstetrad", "ballbreakstetrad",
                             "ballkillstetrad", "balldropstetrad", "ballmovestetrad",
                             "ballrotatestetrad"})
        out += std::string(rule) + " = " + std::to_string(Below(4) != 0) + "\n";
    return out;
}

// Usually 10 to 20 ms, as in steady play. A quarter of the steps are 0 to 60, so the clock may
// also stand still; 45 in 1000 are 100 to 999, and 5 in 1000 are stalls of 1000 to 9999.
Uint32 SoakInput::NextStep()
{
    unsigned r = Below(1000);
    if (r < 700)
        return 10 + Below(11);
    if (r < 950)
        return Below(61);
    if (r < 995)
        return 100 + Below(900);
    return 1000 + Below(9000);
}
