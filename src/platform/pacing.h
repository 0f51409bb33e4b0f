// A desktop's frame loop that does not burn a core: each frame is waited
// out to the display's rate.
#ifndef KLOB_PLATFORM_PACING_H
#define KLOB_PLATFORM_PACING_H

#include <SDL.h>

// After each flip: waits out the rest of the display's frame on a desktop.
void desktop_pace();

// The frame clock of a paced loop: how long to wait after a flip so that
// frames start hz times a second. When the display already holds each flip
// until its refresh, the wait comes out at (nearly) nothing; a loop that
// falls more than a frame behind starts counting afresh instead of
// hurrying to catch up.
class FramePacer {
public:
    explicit FramePacer(int hz);
    // now: the time right after the flip. Returns the milliseconds to wait.
    Uint32 Wait(Uint32 now);
    int Rate() const;

private:
    int hz;
    bool started;
    Uint32 base;     // start of the count
    Uint32 frames;   // frames since base
};

#endif
