// What a desktop machine gets beyond the handheld: sdl12-compat's window
// and pad settings, and a frame loop that does not burn a core.
#ifndef KLOB_DESKTOP_H
#define KLOB_DESKTOP_H

#include <SDL.h>

// Before SDL starts: the settings a desktop run asks sdl12-compat (and the
// SDL 2 below it) for, each only where the user has not set it: a window
// scaled by the largest whole factor that fits the screen, nearest-neighbour
// scaling, presentation synced to the display, pads through the
// game-controller mapping, and relative mouse motion in the pointer's own
// pixels (so the paddles feel the same at any scale), and SDL's software
// renderer where there is no graphics card. Also tells the pad
// translation which button order the joysticks will have.
// False when the run requires a desktop (below) and no display answered
// within DESKTOP_WAIT_MS; the last driver SDL found instead is then in
// driver.
bool desktop_setup(char* driver = nullptr, size_t size = 0);
// After each flip: waits out the rest of the display's frame on a desktop.
void desktop_pace();

// True when this run draws through a desktop's window system. Decided once
// SDL's video has started (false before and on the handheld).
bool desktop_run();
// Tests: take the run for a desktop one or not, without asking SDL.
void desktop_run_set(bool desktop);

// Whether an SDL video driver name, or a comma-separated list of them,
// names a desktop window system (x11, wayland).
bool desktop_driver(const char* name);
// Before SDL starts: whether it is going to open a desktop window: the
// driver asked for in SDL_VIDEODRIVER when that is set, else whether there
// is an X or a Wayland display to connect to.
bool desktop_expected(const char* videoDriver, const char* xDisplay, const char* waylandDisplay);
// Before SDL starts: whether the run must draw in a desktop's window: it
// names a display to connect to (DISPLAY, WAYLAND_DISPLAY) and leaves the
// choice of driver to SDL. Where that display does not answer, SDL 2 falls
// back to a driver that opens no window at all ("offscreen").
bool desktop_required(const char* videoDriver, const char* xDisplay, const char* waylandDisplay);

enum {
    DESKTOP_WAIT_MS = 2000,   // how long a display that does not answer is tried
    DESKTOP_RETRY_MS = 100
};

// Makes SDL's video (started or not) run on a desktop's driver: starts it
// again every retryMs until it does or waitMs have been waited. A display
// server that is starting, or resetting (as an X server does when its last
// client has gone), answers a moment later. True when a desktop's driver
// runs; otherwise false, with SDL's video stopped and the last driver it
// found in driver ("" for none).
bool desktop_video_wait(Uint32 waitMs, Uint32 retryMs, char* driver, size_t size);

// Why a run that requires a desktop gives up: the display that did not
// answer and the driver SDL had instead.
void desktop_unreached(char* out, size_t size, const char* driver, const char* xDisplay,
                       const char* waylandDisplay);

// The largest whole factor by which the 320x240 screen fits a w x h
// screen; 1 when even that does not fit or the size is unknown.
int window_scale(int w, int h);
// Whether a graphics card's device nodes (card*, renderD*) are in driDir
// (/dev/dri).
bool gpu_present(const char* driDir);
// Puts name = value into the environment unless it is set there already
// (even to an empty value). True when it was set here.
bool default_setting(const char* name, const char* value);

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
