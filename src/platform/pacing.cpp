/*
 * Paces a desktop's loop by measuring each frame's target from a shared base, so rounding does not
 * add up; desktop_pace sleeps for the wait the pacer returns.
 */
#include "platform/pacing.h"

#include "core/ticks.h"
#include "platform/desktop.h"
#include "platform/sdl2.h"

enum { DEFAULT_HZ = 60 };

FramePacer::FramePacer(int rate) : hz(rate > 0 ? rate : DEFAULT_HZ), started(false), base(0), frames(0)
{
}

int FramePacer::Rate() const
{
    return hz;
}

Uint32 FramePacer::Wait(Uint32 now)
{
    if (!started) {
        started = true;
        base = now;
        frames = 0;
        return 0;
    }
    frames++;
    // At 60 Hz frames 1, 2 and 3 are due 16, 33 and 50 ms after base.
    Uint32 target = base + (Uint32)((Uint64)frames * 1000 / (Uint64)hz);
    // The signed difference keeps the comparison right when the millisecond count wraps.
    if ((Sint32)(now - target) >= 0) {
        if (now - target > (Uint32)(1000 / hz)) {
            base = now;
            frames = 0;
        }
        return 0;
    }
    return target - now;
}

// The display's refresh rate, where SDL 2 knows it; 0 when unknown (Xvfb
// says 0) or without SDL 2.
static int display_refresh()
{
    const Sdl2* s = sdl2();
    Sdl2DisplayMode mode = {};
    if (!s || !s->GetDesktopDisplayMode || s->GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.refresh_rate >= 20 && mode.refresh_rate <= 500 ? mode.refresh_rate : 0;
}

void desktop_pace()
{
    if (!desktop_run())
        return;
    // The refresh rate is read once, at the first desktop frame; 0 becomes DEFAULT_HZ.
    static FramePacer pacer(display_refresh());
    Uint32 wait = pacer.Wait(clock_ticks());
    if (wait)
        SDL_Delay(wait);
}
