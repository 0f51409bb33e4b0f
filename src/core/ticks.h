// The game's one millisecond clock. Every part of the game reads time
// through get_ticks(); tests stop the clock and move it by hand instead of
// sleeping.
#ifndef KLOB_CORE_TICKS_H
#define KLOB_CORE_TICKS_H

#include <SDL.h>

namespace ticks_seam {
inline bool manual = false;   // true: the clock only moves when told to
inline Uint32 value = 0;      // the manual clock's reading
// A session's recorder or player: sees every reading the game takes and
// gives the one it uses.
inline Uint32 (*tap)(Uint32) = nullptr;
}

// The clock itself, for the platform's own timing (key repeat, frame
// pacing), which a recording leaves out: only what the game reads counts.
inline Uint32 clock_ticks()
{
    return ticks_seam::manual ? ticks_seam::value : SDL_GetTicks();
}

inline Uint32 get_ticks()
{
    Uint32 t = clock_ticks();
    return ticks_seam::tap ? ticks_seam::tap(t) : t;
}

// Test controls: stop the clock at ms, move it on, give it back to SDL.
inline void ticks_set(Uint32 ms)
{
    ticks_seam::manual = true;
    ticks_seam::value = ms;
}

inline void ticks_advance(Uint32 ms)
{
    ticks_seam::manual = true;
    ticks_seam::value += ms;
}

inline void ticks_release()
{
    ticks_seam::manual = false;
}

#endif
