/*
 * Works out how many repeats a held key owes from the time since its press, however seldom it is
 * asked. TakeOver copies SDL's timing, Seen stamps the press, and Due returns what is newly owed.
 */
#include "platform/keyrepeat.h"

enum {
    MOST_REPEATS = 4     // repeats handed on at once after a stalled frame
};

KeyRepeat::KeyRepeat() : delay(0), interval(0), holding(false), pressedAt(0), given(0)
{
    SDL_memset(&held, 0, sizeof(held));
}

void KeyRepeat::TakeOver()
{
    int d = 0, i = 0;
    SDL_GetKeyRepeat(&d, &i);
    // Once SDL's repeat is off its delay reads 0, so later calls keep the values already taken.
    if (d <= 0)
        return;
    Set(d, i);
    SDL_EnableKeyRepeat(0, 0);
}

void KeyRepeat::Set(int delayMs, int intervalMs)
{
    delay = delayMs;
    interval = intervalMs > 0 ? intervalMs : 1;
}

void KeyRepeat::Seen(const SDL_Event& e, Uint32 now, bool down)
{
    if (e.type == SDL_KEYDOWN && down) {
        holding = true;
        held = e;
        pressedAt = now;
        given = 0;
    } else if (e.type == SDL_KEYUP && holding && e.key.keysym.sym == held.key.keysym.sym) {
        holding = false;
    }
}

int KeyRepeat::Due(Uint32 now, bool down)
{
    if (!down)
        holding = false;
    if (!holding || delay <= 0 || now - pressedAt < (Uint32)delay)
        return 0;
    // With delay 200 and interval 20, 250 ms after the press gives 50 / 20 + 1 = 3 in all.
    Uint32 due = (now - pressedAt - (Uint32)delay) / (Uint32)interval + 1;
    if (due <= given)
        return 0;
    Uint32 n = due - given;
    // Counts the whole backlog as given, so repeats beyond MOST_REPEATS are dropped, not
    // postponed.
    given = due;
    return n > MOST_REPEATS ? MOST_REPEATS : (int)n;
}

const SDL_Event& KeyRepeat::Held() const
{
    return held;
}

bool KeyRepeat::Holding() const
{
    return holding;
}

void KeyRepeat::Reset()
{
    holding = false;
    given = 0;
}
