// Key repeat by elapsed time, for a loop held to the display's rate.
#ifndef KLOB_PLATFORM_KEYREPEAT_H
#define KLOB_PLATFORM_KEYREPEAT_H

#include <SDL.h>

// Key repeat at its own pace. SDL (sdl12-compat as the original 1.2) sends
// at most one repeat per event pump, so a loop held to 60 frames a second
// sees a key that SDL_EnableKeyRepeat(200, 20) should repeat 50 times a
// second repeat every other frame, 30 times. On a desktop the event stream
// switches SDL's repeat off and repeats the held key itself, by elapsed
// time, with the delay and interval the shell asked for.
class KeyRepeat {
public:
    KeyRepeat();
    // Takes over from SDL's repeat when it is on: remembers its delay and
    // interval and switches it off. Safe to call every frame.
    void TakeOver();
    // The delay and interval in use; 0 when off.
    void Set(int delayMs, int intervalMs);
    // A key event from the queue at now; down tells whether its key is
    // held on the keyboard (a pushed key-down of a key that is not held
    // starts no repeat).
    void Seen(const SDL_Event& e, Uint32 now, bool down);
    // How many repeats of the held key are due at now (at most a few, so
    // that a stalled frame does not flood the queue); down tells whether the
    // key is still held. The repeats are copies of Held().
    int Due(Uint32 now, bool down);
    const SDL_Event& Held() const;
    bool Holding() const;
    void Reset();

private:
    int delay;
    int interval;
    bool holding;
    SDL_Event held;      // the key-down that started it
    Uint32 pressedAt;
    Uint32 given;        // repeats handed on since the press
};

#endif
