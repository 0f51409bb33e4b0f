#include "platform/sdl2.h"

#include <dlfcn.h>

#ifdef __EMSCRIPTEN__

// The browser's SDL 1.2 is its own, and its dlopen aborts the page.
const Sdl2* sdl2()
{
    return nullptr;
}

void* sdl2_window()
{
    return nullptr;
}

#else

template <typename Call>
static void look_up(void* library, const char* name, Call& call)
{
    call = (Call)dlsym(library, name);
}

// The library stays open from here on, so the calls stay valid whatever
// sdl12-compat does with its own handle.
const Sdl2* sdl2()
{
    static Sdl2 calls;
    static bool found = false;
    if (found)
        return &calls;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    look_up(library, "SDL_GetDisplayBounds", calls.GetDisplayBounds);
    look_up(library, "SDL_GetDisplayUsableBounds", calls.GetDisplayUsableBounds);
    look_up(library, "SDL_GetDesktopDisplayMode", calls.GetDesktopDisplayMode);
    look_up(library, "SDL_GetWindowFlags", calls.GetWindowFlags);
    look_up(library, "SDL_GetWindowDisplayIndex", calls.GetWindowDisplayIndex);
    look_up(library, "SDL_SetWindowPosition", calls.SetWindowPosition);
    look_up(library, "SDL_HideWindow", calls.HideWindow);
    look_up(library, "SDL_GetWindowWMInfo", calls.GetWindowWMInfo);
    look_up(library, "SDL_GetRenderer", calls.GetRenderer);
    look_up(library, "SDL_RenderSetIntegerScale", calls.RenderSetIntegerScale);
    look_up(library, "SDL_RenderGetScale", calls.RenderGetScale);
    found = true;
    return &calls;
}

void* sdl2_window()
{
    typedef void* (*GetWindow)();
    static GetWindow get = (GetWindow)dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
    return get && sdl2() ? get() : nullptr;
}

#endif
