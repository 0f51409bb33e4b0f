// What a desktop machine gets beyond the handheld: the video driver a run
// must have, and sdl12-compat's window and pad settings.
#ifndef KLOB_PLATFORM_DESKTOP_H
#define KLOB_PLATFORM_DESKTOP_H

#include <SDL.h>

// Before SDL starts: the settings a desktop run asks sdl12-compat (and the
// SDL 2 below it) for, each only where the user has not set it: a window
// scaled by the largest whole factor that fits the screen's usable area,
// nearest-neighbour scaling, presentation synced to the display, pads
// through the game-controller mapping, and relative mouse motion in the
// pointer's own pixels (so the paddles feel the same at any scale), and
// SDL's software renderer where there is no graphics card. Also tells the
// pad translation which button order the joysticks will have.
// False when the run needs a desktop (below) and no display answered
// within VIDEO_WAIT_MS; the last driver SDL found instead is then in
// driver.
bool desktop_setup(char* driver = nullptr, size_t size = 0);

// At shut-down: a desktop's window goes at once, rather than stand still
// for what shut-down still waits for.
void desktop_hide_window();

// True when this run draws through a desktop's window system. Decided once
// SDL's video has started (false before and on the handheld).
bool desktop_run();
// Tests: take the run for a desktop one or not, without asking SDL.
void desktop_run_set(bool desktop);

// Whether an SDL video driver name, or a comma-separated list of them,
// names a desktop window system (x11, wayland).
bool desktop_driver(const char* name);
// Whether an SDL video driver shows a picture: every driver but SDL's own
// that open no window (offscreen, dummy, and dummy's evdev variant).
bool window_driver(const char* name);
// Before SDL starts: whether it is going to open a desktop window: the
// driver asked for in SDL_VIDEODRIVER when that is set, else whether there
// is an X or a Wayland display to connect to.
bool desktop_expected(const char* videoDriver, const char* xDisplay, const char* waylandDisplay);

// What the driver SDL chooses must be for a run to go on. Left to itself,
// SDL 2 falls back to a driver that opens no window at all ("offscreen")
// where the display it tried does not answer, or where there is none.
enum VideoNeed {
    VIDEO_ASKED,     // SDL_VIDEODRIVER names it: whichever that gives
    VIDEO_DESKTOP,   // a display is named (DISPLAY, WAYLAND_DISPLAY): a desktop's
    VIDEO_SCREEN     // neither: any that shows a picture (a handheld's KMSDRM, ...)
};
int video_need(const char* videoDriver, const char* xDisplay, const char* waylandDisplay);
bool video_need_met(int need, const char* driver);

enum {
    VIDEO_WAIT_MS = 2000,   // how long a display that does not answer is tried
    VIDEO_RETRY_MS = 100
};

// Makes SDL's video (started or not) run on a driver that meets need:
// starts it again every retryMs until it does or waitMs have been waited.
// A display server that is starting, or resetting (as an X server does
// when its last client has gone), answers a moment later. True when such
// a driver runs; otherwise false, with SDL's video stopped and the last
// driver it found in driver ("" for none).
bool video_wait(int need, Uint32 waitMs, Uint32 retryMs, char* driver, size_t size);

// Why a run gives up on the video: the display that did not answer (or
// that none is named) and the driver SDL had instead.
void video_unreached(char* out, size_t size, const char* driver, const char* xDisplay,
                     const char* waylandDisplay);

enum { TITLE_BAR_H = 40 };   // room left above a window for its title bar

// The largest whole factor by which the 320x240 screen fits a w x h
// screen; 1 when even that does not fit or the size is unknown.
int window_scale(int w, int h);
// The window's factor on a screen of screenW x screenH whose usable area
// (without the desktop's panels) is usableW x usableH: what fits the
// usable area with TITLE_BAR_H left for the title bar. A usable area no
// smaller than the screen says nothing (SDL 2 gives the whole screen where
// none is reported, as on an X server without a window manager, where
// windows have no title bar either): what fits the whole screen.
int desktop_window_scale(int screenW, int screenH, int usableW, int usableH);
// Whether a graphics card's device nodes (card*, renderD*) are in driDir
// (/dev/dri).
bool gpu_present(const char* driDir);
// Puts name = value into the environment unless it is set there already
// (even to an empty value). True when it was set here.
bool default_setting(const char* name, const char* value);

#endif
