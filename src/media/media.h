// Video mode, screen images and furniture, audio.
#ifndef KLOB_MEDIA_H
#define KLOB_MEDIA_H

#include <SDL.h>

#include "core/ticks.h"
#include "media/audio.h"
#include "media/graphics.h"

// Opens (or reopens) the 320x240 display. Ends the program with status 1
// when the mode cannot be set.
SDL_Surface* init_video(int bpp, int flags);

#endif
