// Hand-made sprite sheets for drawing tests. Every cell of a fixture sheet
// has a colour of its own that survives the 16-bit screen, so a pixel read
// back from the screen tells which cell of which sheet was drawn there.
#ifndef KLOB_TESTS_SHEET_FIXTURE_H
#define KLOB_TESTS_SHEET_FIXTURE_H

#include <SDL.h>

#include <gtest/gtest.h>

#include "harness.h"

// Colour of cell id (0..2047): id in the top bits of red and green, blue
// full as the mark of a fixture pixel.
inline Uint32 fixture_rgb(int id)
{
    return (Uint32)((id & 31) << 3) << 16 | (Uint32)(((id >> 5) & 63) << 2) << 8 | 0xF8;
}

// The cell id drawn at (x, y) of the screen, -1 for anything else.
inline int cell_at(SDL_Surface* s, int x, int y)
{
    Uint32 rgb = pixel_rgb(s, x, y);
    if ((rgb & 0xFF) >> 3 != 31)
        return -1;
    return (int)(((rgb >> 16) & 0xFF) >> 3) | (int)((((rgb >> 8) & 0xFF) >> 2) << 5);
}

class FixtureSheet {
public:
    FixtureSheet(int w, int h)
    {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
    ~FixtureSheet() { SDL_FreeSurface(s); }

    void Fill(int x, int y, int w, int h, int id)
    {
        SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
        Uint32 rgb = fixture_rgb(id);
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }

    // cols x rows cells of cw x ch from (x0, y0); the cell in row r and
    // column c gets id first + r * cols + c.
    void Grid(int x0, int y0, int cw, int ch, int cols, int rows, int first)
    {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++)
                Fill(x0 + c * cw, y0 + r * ch, cw, ch, first + r * cols + c);
    }

    // Written as BMP under whatever name the game asks for: SDL_image
    // recognises the format by its content.
    bool Save(const char* path) { return SDL_SaveBMP(s, path) == 0; }

    SDL_Surface* Surface() { return s; }

private:
    SDL_Surface* s;
    FixtureSheet(const FixtureSheet&) = delete;
    FixtureSheet& operator=(const FixtureSheet&) = delete;
};

// A black surface of the test screen's size and format, locked while it
// lives, so that every blit onto it fails: the way a drawing test makes a
// blit fail. (Locking the screen itself does not do on every SDL 1.2:
// sdl12-compat 1.2.68 only pretends to lock it, and blits onto it go on.)
class LockedSurface {
public:
    LockedSurface()
    {
        SDL_Surface* screen = test_screen();
        const SDL_PixelFormat* f = screen->format;
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask,
                                 f->Gmask, f->Bmask, f->Amask);
        if (s) {
            SDL_FillRect(s, nullptr, 0);
            SDL_LockSurface(s);
        }
    }
    ~LockedSurface()
    {
        if (s) {
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    }

    SDL_Surface* Get() { return s; }

    // Whether a blit onto it fails now, where the same blit onto it unlocked
    // succeeds: only the lock makes the difference.
    testing::AssertionResult RefusesBlits()
    {
        if (!s)
            return testing::AssertionFailure() << "no surface: " << SDL_GetError();
        FixtureSheet tile(8, 8);
        tile.Fill(0, 0, 8, 8, 1);
        SDL_Rect at = {0, 0, 8, 8};
        int locked = SDL_BlitSurface(tile.Surface(), nullptr, s, &at);
        SDL_UnlockSurface(s);
        int unlocked = SDL_BlitSurface(tile.Surface(), nullptr, s, &at);
        SDL_FillRect(s, nullptr, 0);
        SDL_LockSurface(s);
        if (locked == 0 || unlocked != 0)
            return testing::AssertionFailure() << "a blit onto the surface gives " << locked
                                               << " locked and " << unlocked << " unlocked";
        return testing::AssertionSuccess();
    }

private:
    SDL_Surface* s;
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;
};

// Every pixel of the w x h rectangle at (x, y) shows cell id.
inline testing::AssertionResult RegionIs(SDL_Surface* s, int x, int y, int w, int h, int id)
{
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            int got = cell_at(s, x + i, y + j);
            if (got != id)
                return testing::AssertionFailure()
                       << "pixel (" << x + i << "," << y + j << ") shows cell " << got
                       << ", expected " << id;
        }
    return testing::AssertionSuccess();
}

// Number of screen pixels that are not the black background.
inline int drawn_pixels(SDL_Surface* s)
{
    int n = 0;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (pixel_rgb(s, x, y) != 0)
                n++;
    return n;
}

// The block sheet: the 8x8 tile in row r and column c is cell
// first + 8 * r + c.
inline void write_pieces(const char* path = "media/pieces.png", int first = 0)
{
    FixtureSheet sheet(64, 40);
    sheet.Grid(0, 0, 8, 8, 8, 5, first);
    ASSERT_TRUE(sheet.Save(path));
}

// The cell id of the block sheet tile whose top-left corner is (sx, sy).
inline int tile(int sx, int sy, int first = 0)
{
    return first + (sy / 8) * 8 + sx / 8;
}

#endif
