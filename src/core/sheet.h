// Sprite sheets shared by every drawable object: loading with conversion to
// the display format, and the single blit that callers watch for failure.
#ifndef KLOB_CORE_SHEET_H
#define KLOB_CORE_SHEET_H

#include <SDL.h>
#include <SDL_image.h>

// Loads path and puts its display-format copy (with alpha) into *sheet,
// releasing what *sheet held. Returns false, leaving *sheet alone, when the
// file cannot be read. Without a video mode the conversion yields null.
inline bool load_sheet(const char* path, SDL_Surface** sheet)
{
    SDL_Surface* raw = IMG_Load(path);
    if (!raw)
        return false;
    SDL_Surface* converted = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    if (*sheet)
        SDL_FreeSurface(*sheet);
    *sheet = converted;
    return true;
}

// Draws one tile of sheet at (at.x, at.y). Non-zero means failure; a sheet
// that is not there fails without being touched.
inline int blit_tile(SDL_Surface* sheet, SDL_Rect* tile, SDL_Surface* screen, SDL_Rect at)
{
    if (!sheet || !screen)
        return -1;
    return SDL_UpperBlit(sheet, tile, screen, &at);
}

// Draws one tile of sheet, watched: when that fails the owner reloads its
// sheets and the tile is drawn once more from what the reload left in sheet
// (the outcome of the retry is not looked at). A sheet that is not there
// because its file could not be read is not reloaded: that brings nothing
// back and would only repeat the reload's side effects on every blit of
// every frame.
template <class Owner>
void watched_blit(Owner* owner, SDL_Surface* const& sheet, const bool& unreadable,
                  SDL_Rect* tile, SDL_Surface* screen, SDL_Rect at)
{
    if (blit_tile(sheet, tile, screen, at) != 0 && (sheet || !unreadable)) {
        owner->LoadGraphics();
        blit_tile(sheet, tile, screen, at);
    }
}

inline void free_sheet(SDL_Surface** sheet)
{
    if (*sheet)
        SDL_FreeSurface(*sheet);
    *sheet = nullptr;
}

#endif
