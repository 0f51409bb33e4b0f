/*
 * Starts SDL's video subsystem if it is not yet up, then sets the display mode.
 */
#include "media/media.h"

#include <stdio.h>
#include <stdlib.h>

#include "platform/fit.h"

enum { SCREEN_W = 320, SCREEN_H = 240 };

SDL_Surface* init_video(int bpp, int flags)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Init(SDL_INIT_VIDEO);

    // SDL owns this surface: callers must not free it, and pointers kept from an earlier call may
    // be stale.
    SDL_Surface* screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, bpp, (Uint32)flags);
    if (!screen) {
        printf("Unable to set %dx%d video: %s\n", SCREEN_W, SCREEN_H, SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    fit_screen();
    return screen;
}
