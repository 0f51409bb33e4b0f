#include "platform/desktop.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/pad.h"
#include "platform/sdl2.h"

enum {
    SCREEN_W = 320,
    SCREEN_H = 240
};

// ------------------------------------------------------------- detection

static bool name_is(const char* name, size_t len, const char* driver)
{
    return len == strlen(driver) && strncmp(name, driver, len) == 0;
}

bool desktop_driver(const char* name)
{
    if (!name)
        return false;
    while (*name) {
        size_t len = strcspn(name, ",");
        if (name_is(name, len, "x11") || name_is(name, len, "wayland"))
            return true;
        name += len;
        if (*name == ',')
            name++;
    }
    return false;
}

// Refused rather than accepted by name: a handheld's vendor driver, or one
// newer than this list, is a screen too.
static const char* const WINDOWLESS[] = {"offscreen", "dummy", "evdev"};

bool window_driver(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* windowless : WINDOWLESS)
        if (strcmp(name, windowless) == 0)
            return false;
    return true;
}

bool desktop_expected(const char* videoDriver, const char* xDisplay, const char* waylandDisplay)
{
    if (videoDriver && *videoDriver)
        return desktop_driver(videoDriver);
    return (xDisplay && *xDisplay) || (waylandDisplay && *waylandDisplay);
}

int video_need(const char* videoDriver, const char* xDisplay, const char* waylandDisplay)
{
    if (videoDriver && *videoDriver)
        return VIDEO_ASKED;
    return desktop_expected(videoDriver, xDisplay, waylandDisplay) ? VIDEO_DESKTOP : VIDEO_SCREEN;
}

bool video_need_met(int need, const char* driver)
{
    switch (need) {
    case VIDEO_DESKTOP: return desktop_driver(driver);
    case VIDEO_SCREEN: return window_driver(driver);
    default: return true;
    }
}

// The tries are counted rather than timed: before SDL has started, its
// clock does not run.
bool video_wait(int need, Uint32 waitMs, Uint32 retryMs, char* driver, size_t size)
{
    Uint32 retries = retryMs ? waitMs / retryMs : 0;
    for (Uint32 i = 0;; i++) {
        if (size)
            driver[0] = '\0';
        if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_VideoDriverName(driver, (int)size) && video_need_met(need, driver))
                return true;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (i >= retries)
            return false;
        SDL_Delay(retryMs);
    }
}

void video_unreached(char* out, size_t size, const char* driver, const char* xDisplay,
                     const char* waylandDisplay)
{
    bool x = xDisplay && *xDisplay, wayland = waylandDisplay && *waylandDisplay;
    char display[160];
    if (x && wayland)
        snprintf(display, sizeof(display), "neither the X display \"%s\" nor the Wayland display "
                 "\"%s\" answered", xDisplay, waylandDisplay);
    else if (wayland)
        snprintf(display, sizeof(display), "the Wayland display \"%s\" did not answer",
                 waylandDisplay);
    else if (x)
        snprintf(display, sizeof(display), "the X display \"%s\" did not answer", xDisplay);
    else
        snprintf(display, sizeof(display), "no display is named (DISPLAY and WAYLAND_DISPLAY "
                 "are unset)");
    if (driver && *driver)
        snprintf(out, size, "%s; SDL offered only its \"%s\" video driver, which opens no "
                 "window", display, driver);
    else
        snprintf(out, size, "%s, and SDL found no video driver", display);
}

static int desktopState = -1;   // -1: not known yet

bool desktop_run()
{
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

void desktop_hide_window()
{
    const Sdl2* s = sdl2();
    void* window = sdl2_window();
    if (desktop_run() && s && s->HideWindow && window)
        s->HideWindow(window);
}

// ---------------------------------------------------------------- window

int window_scale(int w, int h)
{
    int f = 1;
    while (SCREEN_W * (f + 1) <= w && SCREEN_H * (f + 1) <= h)
        f++;
    return f;
}

int desktop_window_scale(int screenW, int screenH, int usableW, int usableH)
{
    bool reported = usableW > 0 && usableH > 0 && (usableW < screenW || usableH < screenH);
    if (reported)
        return window_scale(usableW, usableH - TITLE_BAR_H);
    return window_scale(screenW, screenH);
}

bool default_setting(const char* name, const char* value)
{
    if (getenv(name))
        return false;
    return setenv(name, value, 0) == 0;
}

// The window's factor, from a short start of SDL's video alone. False
// when it does not start or turns out not to be a desktop's; where a
// desktop is needed, that is after the display has been tried for
// VIDEO_WAIT_MS.
static bool probe_desktop(int& scale, int need, char* driver, size_t size)
{
    char name[32];
    bool desktop;
    if (need == VIDEO_DESKTOP) {
        desktop = video_wait(need, VIDEO_WAIT_MS, VIDEO_RETRY_MS, name, sizeof(name));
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
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    int w = info ? info->current_w : 0;
    int h = info ? info->current_h : 0;
    // The usable area is SDL 2's alone; the display is the one the window
    // opens on.
    const Sdl2* s = sdl2();
    Sdl2Rect usable = {0, 0, 0, 0};
    if (s && s->GetDisplayUsableBounds && s->GetDisplayUsableBounds(0, &usable) != 0)
        usable = Sdl2Rect{0, 0, 0, 0};
    scale = desktop_window_scale(w, h, usable.w, usable.h);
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
    int need = video_need(asked, x, wayland);
    bool reached = need != VIDEO_DESKTOP;
    int scale = 1;
    if (desktop_expected(asked, x, wayland) && probe_desktop(scale, need, driver, size)) {
        reached = true;
        char factor[16];
        snprintf(factor, sizeof(factor), "%d", scale);
        default_setting("SDL12COMPAT_WINDOW_SCALING", factor);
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
    shell_pad().SetMapped(pad_mapped(SDL_Linked_Version(), getenv("SDL12COMPAT_USE_GAME_CONTROLLERS")));
    return reached;
}
