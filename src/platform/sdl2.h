// The SDL 2 that sdl12-compat runs on, reached at run time. The game is
// built against SDL 1.2 alone; the calls below are looked up in the SDL 2
// that sdl12-compat has loaded, so a handheld firmware's own SDL 2 (2.0.5
// or later) serves as well as Debian's. Where there is none (the original
// SDL 1.2, a browser), sdl2() is null; a call a library lacks is null.
#ifndef KLOB_PLATFORM_SDL2_H
#define KLOB_PLATFORM_SDL2_H

#include <SDL.h>

struct Sdl2Rect {
    int x, y, w, h;
};

struct Sdl2DisplayMode {
    Uint32 format;
    int w, h;
    int refresh_rate;
    void* driverdata;
};

// What SDL_GetWindowWMInfo fills in, for an X11 window.
struct Sdl2WindowInfo {
    Uint8 version[3];
    int subsystem;
    union {
        struct {
            void* display;
            unsigned long window;
        } x11;
        Uint8 dummy[64];
    } info;
};

enum {
    SDL2_SYSWM_X11 = 2,
    SDL2_WINDOW_FULLSCREEN = 0x1,
    SDL2_WINDOWPOS_CENTERED = 0x2FFF0000   // | the display's index
};

struct Sdl2 {
    int (*GetDisplayBounds)(int display, Sdl2Rect* rect);
    int (*GetDisplayUsableBounds)(int display, Sdl2Rect* rect);
    int (*GetDesktopDisplayMode)(int display, Sdl2DisplayMode* mode);
    Uint32 (*GetWindowFlags)(void* window);
    int (*GetWindowDisplayIndex)(void* window);
    void (*SetWindowPosition)(void* window, int x, int y);
    void (*HideWindow)(void* window);
    int (*GetWindowWMInfo)(void* window, Sdl2WindowInfo* info);
    void* (*GetRenderer)(void* window);
    int (*RenderSetIntegerScale)(void* renderer, int enable);
    void (*RenderGetScale)(void* renderer, float* x, float* y);
};

// The calls, once sdl12-compat has loaded SDL 2 (it does when SDL starts).
const Sdl2* sdl2();

// sdl12-compat's one SDL 2 window, which holds the game's screen; null
// before a video mode is set, or without sdl12-compat.
void* sdl2_window();

#endif
