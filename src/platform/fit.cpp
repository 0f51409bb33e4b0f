#include "platform/fit.h"

#include "platform/sdl2.h"
#include "platform/x11.h"

// Without a window manager the window keeps the size it was made with
// (320x240 for full screen) while SDL 2 draws for the whole screen, which
// leaves the top-left corner of a bigger picture in a small window.
static void place_unmanaged(const Sdl2& s, void* window)
{
    if (!s.GetWindowWMInfo || !s.GetWindowFlags || !s.GetDisplayBounds || !s.SetWindowPosition)
        return;
    Sdl2WindowInfo info = {};
    info.version[0] = 2;
    info.version[2] = 5;
    if (!s.GetWindowWMInfo(window, &info) || info.subsystem != SDL2_SYSWM_X11 ||
        x11_window_manager(info.info.x11.display))
        return;
    int display = s.GetWindowDisplayIndex ? s.GetWindowDisplayIndex(window) : 0;
    if (display < 0)
        display = 0;
    Sdl2Rect bounds;
    if (s.GetWindowFlags(window) & SDL2_WINDOW_FULLSCREEN) {
        if (s.GetDisplayBounds(display, &bounds) == 0)
            x11_place(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y, bounds.w,
                      bounds.h);
    } else {
        s.SetWindowPosition(window, SDL2_WINDOWPOS_CENTERED | display,
                            SDL2_WINDOWPOS_CENTERED | display);
    }
}

void fit_screen()
{
    const Sdl2* s = sdl2();
    void* window = sdl2_window();
    if (!s || !window)
        return;
    // sdl12-compat draws the screen through a renderer with a logical size
    // of 320x240, which SDL 2 would otherwise stretch by any factor.
    if (s->GetRenderer && s->RenderSetIntegerScale)
        if (void* renderer = s->GetRenderer(window))
            s->RenderSetIntegerScale(renderer, 1);
    place_unmanaged(*s, window);
}
