// The one place the screens take their events from: SDL's queue, with a
// pad's buttons and hat turned into the handheld's numbers and, on a
// desktop, held keys repeated at their own pace and bursts of motion
// folded for the menu that reads one event a frame.
#include "core/ticks.h"
#include "klob/screens.h"
#include "platform/desktop.h"
#include "platform/keyrepeat.h"
#include "platform/pad.h"
#include "session/session.h"

enum { WAITING_MAX = 8 };

static KeyRepeat repeat;

// Events made from one that was polled, handed on before SDL's queue is
// read again.
static SDL_Event waiting[WAITING_MAX];
static int waitingHead = 0;
static int waitingCount = 0;

void reset_event_stream()
{
    waitingHead = waitingCount = 0;
    shell_pad().Reset();
    repeat.Reset();
}

static void keep(const SDL_Event& e)
{
    if (waitingCount < WAITING_MAX)
        waiting[(waitingHead + waitingCount++) % WAITING_MAX] = e;
}

static bool take(SDL_Event& e)
{
    if (waitingCount == 0)
        return false;
    e = waiting[waitingHead];
    waitingHead = (waitingHead + 1) % WAITING_MAX;
    waitingCount--;
    return true;
}

static bool key_down(SDLKey sym)
{
    int n = 0;
    Uint8* keys = SDL_GetKeyState(&n);
    return keys && sym > 0 && (int)sym < n && keys[sym];
}

// The Graphics/Sound menu handles one event a frame. At the display's rate
// a mouse or a stick sends more than that, and the menu would fall ever
// further behind its input.
static bool one_event_menu(GameShell& g)
{
    return g.state == OPTION_SCREEN && g.opt && g.opt->graphicsmenu.IsActive() &&
           !g.opt->musicmenu.IsActive();
}

static Sint16 clamp16(int v)
{
    return (Sint16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// Takes the run of events behind e into it: mouse motion adds up, and
// further motion of the same axis in the same direction only brings its
// newest value (that menu reacts to changes of direction alone).
static void fold(SDL_Event& e)
{
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 1) {
        if (e.type == SDL_MOUSEMOTION && next.type == SDL_MOUSEMOTION) {
            e.motion.xrel = clamp16(e.motion.xrel + next.motion.xrel);
            e.motion.yrel = clamp16(e.motion.yrel + next.motion.yrel);
            e.motion.x = next.motion.x;
            e.motion.y = next.motion.y;
            e.motion.state = next.motion.state;
        } else if (e.type == SDL_JOYAXISMOTION && next.type == SDL_JOYAXISMOTION &&
                   next.jaxis.which == e.jaxis.which && next.jaxis.axis == e.jaxis.axis &&
                   joydir(next.jaxis.value) == joydir(e.jaxis.value)) {
            e.jaxis.value = next.jaxis.value;
        } else {
            break;
        }
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_ALLEVENTS);
    }
}

static bool poll_live(GameShell& g, SDL_Event& e)
{
    if (take(e))
        return true;
    bool desktop = desktop_run();
    if (desktop)
        repeat.TakeOver();

    SDL_Event in;
    while (SDL_PollEvent(&in)) {
        if (desktop && one_event_menu(g))
            fold(in);
        if (desktop && (in.type == SDL_KEYDOWN || in.type == SDL_KEYUP))
            repeat.Seen(in, clock_ticks(), key_down(in.key.keysym.sym));
        SDL_Event out[PAD_MAX_EVENTS];
        int n = shell_pad().Translate(in, out);
        for (int i = 0; i < n; i++)
            keep(out[i]);
        if (take(e))
            return true;
    }

    if (desktop) {
        bool held = repeat.Holding() && key_down(repeat.Held().key.keysym.sym);
        int n = repeat.Due(clock_ticks(), held);
        for (int i = 0; i < n; i++)
            keep(repeat.Held());
    }
    return take(e);
}

// A replay hands out the recorded events; a recording keeps every one read.
bool poll_event(GameShell& g, SDL_Event& e)
{
    if (session_replaying())
        return session_replayed_event(e);
    return session_polled(e, poll_live(g, e));
}
