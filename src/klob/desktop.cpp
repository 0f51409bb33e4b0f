/*
 * Decides whether the run belongs to a desktop, prepares the environment for it and paces its
 * frames. desktop_setup comes before the game starts SDL: it judges from environment variables
 * whether a window is expected, starts SDL's video briefly to learn the screen size, and sets
 * defaults from that. Once video runs, desktop_run settles the question from the actual driver and
 * remembers the answer in desktopState. desktop_pace relies on it after each flip and asks one
 * lasting FramePacer how long to sleep.
 */
#include "klob/desktop.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/ticks.h"
#include "klob/pad.h"

enum {
    SCREEN_W = 320,
    SCREEN_H = 240,
    DEFAULT_HZ = 60
};

// ------------------------------------------------------------- detection

static bool name_is_desktop(const char* name, size_t len)
{
    // The length is compared too because the name may end at a comma, not at a terminator:
    // "x11,dummy" arrives with len 3.
    return (len == 3 && strncmp(name, "x11", 3) == 0) ||
           (len == 7 && strncmp(name, "wayland", 7) == 0);
}

bool desktop_driver(const char* name)
{
    if (!name)
        return false;
    while (*name) {
        size_t len = strcspn(name, ",");
        if (name_is_desktop(name, len))
            return true;
        name += len;
        if (*name == ',')
            name++;
    }
    return false;
}

bool desktop_expected(const char* videoDriver, const char* xDisplay, const char* waylandDisplay)
{
    // A variable set to an empty string counts as unset, here and in desktop_required.
    if (videoDriver && *videoDriver)
        return desktop_driver(videoDriver);
    return (xDisplay && *xDisplay) || (waylandDisplay && *waylandDisplay);
}

bool desktop_required(const char* videoDriver, const char* xDisplay, const char* waylandDisplay)
{
    if (videoDriver && *videoDriver)
        return false;
    return desktop_expected(videoDriver, xDisplay, waylandDisplay);
}

// The tries are counted rather than timed: before SDL has started, its
// clock does not run.
bool desktop_video_wait(Uint32 waitMs, Uint32 retryMs, char* driver, size_t size)
{
    // Counts the tries after the first: 2000 ms at 100 ms gives 20 retries, 21 tries in all. A
    // retryMs of 0 means a single try, and avoids dividing by zero.
    Uint32 retries = retryMs ? waitMs / retryMs : 0;
    for (Uint32 i = 0;; i++) {
        // Cleared on each try, so a name from an earlier try does not outlive a later one that
        // finds no driver.
        if (size)
            driver[0] = '\0';
        if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_VideoDriverName(driver, (int)size) && desktop_driver(driver))
                return true;
            // Video came up on a driver that opens no desktop window. It has to stop, or the next
            // try would find it still running and never choose again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (i >= retries)
            return false;
        SDL_Delay(retryMs);
    }
}

void desktop_unreached(char* out, size_t size, const char* driver, const char* xDisplay,
                       const char* waylandDisplay)
{
    char display[160];
    if (xDisplay && *xDisplay && waylandDisplay && *waylandDisplay)
        snprintf(display, sizeof(display), "neither the X display \"%s\" nor the Wayland display "
                 "\"%s\" answered", xDisplay, waylandDisplay);
    else if (waylandDisplay && *waylandDisplay)
        snprintf(display, sizeof(display), "the Wayland display \"%s\" did not answer",
                 waylandDisplay);
    else
        snprintf(display, sizeof(display), "the X display \"%s\" did not answer",
                 xDisplay ? xDisplay : "");
    if (driver && *driver)
        snprintf(out, size, "%s; SDL offered only its \"%s\" video driver, which opens no "
                 "window", display, driver);
    else
        snprintf(out, size, "%s, and SDL found no video driver", display);
}

static int desktopState = -1;   // -1: not known yet

bool desktop_run()
{
    // Not settled while SDL has no driver to name, so a call made too early returns false without
    // fixing that answer for the rest of the run.
    if (desktopState < 0) {
        char name[32];
        if (!SDL_VideoDriverName(name, sizeof(name)))
            return false;
        desktopState = desktop_driver(name) ? 1 : 0;
    }
    return desktopState == 1;
}

void desktop_run_set(bool desktop)
{
    desktopState = desktop ? 1 : 0;
}

// ---------------------------------------------------------------- window

int window_scale(int w, int h)
{
    int f = 1;
    // Both sides must fit: on 1920x1080 the width allows 6 but the height only 4 (960 lines, where
    // 5 needs 1200), so the result is 4. A size of 0x0 leaves 1.
    while (SCREEN_W * (f + 1) <= w && SCREEN_H * (f + 1) <= h)
        f++;
    return f;
}

bool default_setting(const char* name, const char* value)
{
    // setenv without overwrite also reports success when it leaves an existing value alone, so
    // this test is what makes the return value mean "set here".
    if (getenv(name))
        return false;
    return setenv(name, value, 0) == 0;
}

// The desktop's size, from a short start of SDL's video alone. False when
// it does not start or turns out not to be a desktop's; where a desktop is
// required, that is after the display has been tried for DESKTOP_WAIT_MS.
static bool probe_desktop(int& w, int& h, bool required, char* driver, size_t size)
{
    char name[32];
    bool desktop;
    if (required) {
        // On success video is left running for the size query below; on failure it is already
        // stopped, hence the early return.
        desktop = desktop_video_wait(DESKTOP_WAIT_MS, DESKTOP_RETRY_MS, name, sizeof(name));
        if (!desktop) {
            if (size)
                snprintf(driver, size, "%s", name);
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
            return false;
        desktop = SDL_VideoDriverName(name, sizeof(name)) && desktop_driver(name);
    }
    // Before a video mode is set, current_w and current_h are the desktop's size.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    w = info ? info->current_w : 0;
    h = info ? info->current_h : 0;
    // Stopped again so that the game's own start comes after the settings are in the environment.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return desktop;
}

bool gpu_present(const char* driDir)
{
    DIR* dir = opendir(driDir);
    if (!dir)
        return false;
    bool found = false;
    while (struct dirent* entry = readdir(dir))
        if (strncmp(entry->d_name, "renderD", 7) == 0 || strncmp(entry->d_name, "card", 4) == 0)
            found = true;
    closedir(dir);
    return found;
}

bool desktop_setup(char* driver, size_t size)
{
    const char* asked = getenv("SDL_VIDEODRIVER");
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    bool required = desktop_required(asked, x, wayland);
    // A run that does not require a desktop counts as reached even when the probe fails; it just
    // gets none of the window settings.
    bool reached = !required;
    if (desktop_expected(asked, x, wayland)) {
        int w = 0, h = 0;
        if (probe_desktop(w, h, required, driver, size)) {
            reached = true;
            char scale[16];
            snprintf(scale, sizeof(scale), "%d", window_scale(w, h));
            default_setting("SDL12COMPAT_WINDOW_SCALING", scale);
            default_setting("SDL12COMPAT_SCALE_METHOD", "nearest");
            default_setting("SDL12COMPAT_SYNC_TO_VBLANK", "1");
            default_setting("SDL12COMPAT_USE_GAME_CONTROLLERS", "1");
            // SDL 2 divides relative motion by the window's scale; the
            // paddles want the pointer's pixels, as in a 320x240 window.
            default_setting("SDL_MOUSE_RELATIVE_SCALING", "0");
            // Without a graphics card OpenGL is Mesa's software rasteriser,
            // which spends a third of a core scaling 320x240 to 960x720 at
            // 60 Hz; SDL's own software renderer needs a tenth (it cannot
            // wait for the display, which the pacing then does).
            if (!gpu_present("/dev/dri") && !getenv("SDL_RENDER_DRIVER")) {
                default_setting("SDL_RENDER_DRIVER", "software");
                default_setting("SDL_FRAMEBUFFER_ACCELERATION", "0");
            }
        }
    }
    // Has to follow the block above, so that getenv sees a value set there as well as the user's
    // own.
    shell_pad().SetMapped(pad_mapped(SDL_Linked_Version(), getenv("SDL12COMPAT_USE_GAME_CONTROLLERS")));
    return reached;
}

// ---------------------------------------------------------------- pacing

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
        // The first call has nothing to measure against; it starts the count and asks for no wait.
        base = now;
        frames = 0;
        return 0;
    }
    frames++;
    // Worked out from base rather than by adding a rounded frame length, so rounding does not pile
    // up: at 60 Hz the targets are 16, 33 and 50 ms. The 64-bit product keeps a long count from
    // overflowing.
    Uint32 target = base + (Uint32)((Uint64)frames * 1000 / (Uint64)hz);
    // The signed difference stays right when the millisecond clock wraps around.
    if ((Sint32)(now - target) >= 0) {
        // At 60 Hz, 5 ms late keeps base, so the next wait is shorter and the loop recovers; more
        // than 16 ms late starts the count again from now.
        if (now - target > (Uint32)(1000 / hz)) {
            base = now;
            frames = 0;
        }
        return 0;
    }
    return target - now;
}

// The display's refresh rate, where the SDL 2 below sdl12-compat knows it;
// 0 when unknown (Xvfb says 0) or when SDL 1.2 is the original.
static int display_refresh()
{
    // Mirrors SDL 2's SDL_DisplayMode, which the SDL 1.2 headers do not declare; the field order
    // must stay as it is, since SDL 2 writes into it.
    struct DisplayMode {
        Uint32 format;
        int w, h;
        int refresh_rate;
        void* driverdata;
    };
    typedef int (*GetMode)(int, DisplayMode*);
    // RTLD_NOLOAD finds the library only if the process already has it loaded, so asking does not
    // bring SDL 2 in.
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!sdl2)
        return 0;
    int rate = 0;
    GetMode get = (GetMode)dlsym(sdl2, "SDL_GetDesktopDisplayMode");
    DisplayMode mode;
    memset(&mode, 0, sizeof(mode));
    if (get && get(0, &mode) == 0)
        rate = mode.refresh_rate;
    dlclose(sdl2);
    // A rate outside 20 to 500 counts as unknown, and FramePacer turns the 0 into DEFAULT_HZ.
    return rate >= 20 && rate <= 500 ? rate : 0;
}

void desktop_pace()
{
    if (!desktop_run())
        return;
    // Built on the first desktop call, when video is running and the rate can be read; being
    // static, it keeps its count between flips.
    static FramePacer pacer(display_refresh());
    // clock_ticks rather than get_ticks, so pacing does not pass through a recording's tap.
    Uint32 wait = pacer.Wait(clock_ticks());
    if (wait)
        SDL_Delay(wait);
}
