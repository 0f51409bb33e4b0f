// What the soak binary's link-time wraps record and obey.
#ifndef KLOB_TESTS_SOAK_SEAMS_H
#define KLOB_TESTS_SOAK_SEAMS_H

#include "soak_checks.h"

struct GameShell;

namespace soak_seams {
extern unsigned seed;       // the run's seed: rand() is seeded from it
extern unsigned startups;   // starts of the game so far, each seeded anew
extern GameShell* current;  // the running shell
extern BallSteps ballSteps; // the ball steps of the current frame
extern bool flipStale;      // a frame flipped a surface that is not the display's
extern bool quickExit;      // the shut-down finds the music stopped, skipping its fade
}  // namespace soak_seams

#endif
