// SDL 1.2 calls that the browser's SDL implements but its SDL 1.3 headers
// do not declare; every source of the browser build includes this first.
#ifndef KLOB_WEB_SDL12_H
#define KLOB_WEB_SDL12_H

#include <SDL.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

// The key table, indexed by key code as in SDL 1.2 (web/keys.js).
Uint8* SDL_GetKeyState(int* numkeys);
// The delay and interval SDL_EnableKeyRepeat was given (web/keys.js).
void SDL_GetKeyRepeat(int* delay, int* interval);

#ifdef __cplusplus
}
#endif

// Declared by the headers, but not in the browser's SDL.
#define SDL_memset memset

#endif
