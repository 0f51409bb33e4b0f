// The soak binary's link-time wraps (see cmake/reliability.cmake): the
// clock rand() is seeded from, every ball step's outcome, the flip, and
// whether music plays, each as the soak needs it to repeat and to score.
#include <SDL.h>

#include <time.h>

#include "klob/klob.h"
#include "media/media.h"
#include "soak_seams.h"

namespace soak_seams {
unsigned seed = 1;
unsigned startups = 0;
GameShell* current = nullptr;
BallSteps ballSteps;
bool flipStale = false;
bool quickExit = false;
}  // namespace soak_seams

using namespace soak_seams;

namespace {
// A shuffled track lasts this long on the test clock: the mixer plays on
// the wall clock, which would make a run unrepeatable.
const Uint32 TRACK_MS = 95000;
}  // namespace

extern "C" {
// The clock the shell seeds rand() from: fixed by the seed, so that the
// whole run repeats.
time_t __wrap_time(time_t* t)
{
    time_t v = (time_t)(seed * 7919u + startups);
    if (t)
        *t = v;
    return v;
}

int __real__ZN4Ball4MoveEP6PaddleP6BucketP6TetradS5_P6Option(Ball*, Paddle*, Bucket*, Tetrad*,
                                                             Tetrad*, Option*);
int __wrap__ZN4Ball4MoveEP6PaddleP6BucketP6TetradS5_P6Option(Ball* b, Paddle* p, Bucket* w,
                                                             Tetrad* t, Tetrad* n, Option* o)
{
    int r = __real__ZN4Ball4MoveEP6PaddleP6BucketP6TetradS5_P6Option(b, p, w, t, n, o);
    ballSteps.calls++;
    ballSteps.last = r;
    return r;
}

// The flip only shows the frame. The display library's copy of every frame
// costs more than the rest of the frame under the sanitizers, so only every
// sixteenth is shown; every frame must flip the display's current surface.
int __real_SDL_Flip(SDL_Surface*);
int __wrap_SDL_Flip(SDL_Surface* s)
{
    static unsigned flips = 0;
    if (s != SDL_GetVideoSurface())
        flipStale = true;
    if (flips++ % 16 == 0)
        return __real_SDL_Flip(s);
    return 0;
}

int __wrap_Mix_PlayingMusic()
{
    if (!music || quickExit)
        return 0;
    if (!current || !current->opt || current->opt->GetMusic() != MUSIC_SHUFFLE)
        return 1;
    // The mixer's own time, which a recording of the game leaves out.
    return clock_ticks() - current->musicStart < TRACK_MS;
}
}
