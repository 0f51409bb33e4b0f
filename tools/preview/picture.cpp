/*
 * Copies, enlarges, overlays, stores and compares cairo image surfaces. Code that touches pixels
 * itself reaches them through row(), after a cairo_surface_flush and, when it has written,
 * followed by cairo_surface_mark_dirty; picture_composed leaves the drawing to cairo instead. A
 * surface returned from here is a new one, which the caller releases with cairo_surface_destroy.
 */
#include "picture.h"

#include <stdint.h>
#include <stdio.h>

// The stride counts bytes and may include padding, so it is applied to the byte pointer before the
// cast. Only formats with 32 bits per pixel fit this.
static uint32_t* row(cairo_surface_t* p, int y)
{
    return (uint32_t*)(cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p));
}

// A pixel as premultiplied 0xAARRGGBB; opaque pictures have no alpha byte.
static uint32_t argb(cairo_surface_t* p, int x, int y)
{
    uint32_t v = row(p, y)[x];
    return cairo_image_surface_get_format(p) == CAIRO_FORMAT_ARGB32 ? v : v | 0xff000000u;
}

cairo_surface_t* picture_of_surface(SDL_Surface* s)
{
    // RGB24 still stores each pixel in 32 bits with the top byte unused, so row() works for it
    // too.
    cairo_surface_t* p = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s->w, s->h);
    cairo_surface_flush(p);
    SDL_LockSurface(s);
    int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++) {
        const Uint8* from = (const Uint8*)s->pixels + y * s->pitch;
        uint32_t* to = row(p, y);
        for (int x = 0; x < s->w; x++) {
            const Uint8* at = from + x * bpp;
            Uint32 v = 0;
            switch (bpp) {
            case 1: v = *at; break;
            case 2: v = *(const Uint16*)at; break;
            // Three bytes have no integer type to load, so they are joined in the machine's byte
            // order, as SDL's masks expect: 10 20 30 (hex) in memory gives 0x302010 on a
            // little-endian machine.
            case 3: v = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (at[0] << 16 | at[1] << 8 | at[2])
                                                        : (at[2] << 16 | at[1] << 8 | at[0]);
                break;
            default: v = *(const Uint32*)at; break;
            }
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            to[x] = (uint32_t)r << 16 | (uint32_t)g << 8 | b;
        }
    }
    SDL_UnlockSurface(s);
    cairo_surface_mark_dirty(p);
    return p;
}

cairo_surface_t* picture_scaled(cairo_surface_t* p, int factor)
{
    int w = cairo_image_surface_get_width(p), h = cairo_image_surface_get_height(p);
    cairo_surface_t* big =
        cairo_image_surface_create(cairo_image_surface_get_format(p), w * factor, h * factor);
    cairo_surface_flush(p);
    cairo_surface_flush(big);
    for (int y = 0; y < h * factor; y++) {
        // Integer division repeats the source: with factor 3, rows 0 to 2 read row 0 and row 3
        // reads row 1.
        const uint32_t* from = row(p, y / factor);
        uint32_t* to = row(big, y);
        for (int x = 0; x < w * factor; x++)
            to[x] = from[x / factor];
    }
    cairo_surface_mark_dirty(big);
    return big;
}

cairo_surface_t* picture_composed(cairo_surface_t* p, int x, int y, int w, int h,
                                  cairo_surface_t* over)
{
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    // The negative offset brings p's pixel (x, y) to the origin of out. Where the part reaches
    // beyond p, out stays transparent.
    cairo_set_source_surface(cr, p, -x, -y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_source_surface(cr, over, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

cairo_surface_t* picture_read(const std::string& path)
{
    cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(p) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(p);
        return nullptr;
    }
    return p;
}

bool picture_write(cairo_surface_t* p, const std::string& path)
{
    return cairo_surface_write_to_png(p, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string picture_difference(cairo_surface_t* a, cairo_surface_t* b)
{
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    char why[160];
    // Sizes must match before the pixel loop, which uses a's bounds to read b as well.
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
        snprintf(why, sizeof(why), "%dx%d against %dx%d", w, h, cairo_image_surface_get_width(b),
                 cairo_image_surface_get_height(b));
        return why;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    // The count is raised only on a mismatch, and its old value is 0 just once, so firstX and
    // firstY keep the first one in row order.
    int differ = 0, firstX = 0, firstY = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (argb(a, x, y) != argb(b, x, y) && differ++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differ == 0)
        return "";
    snprintf(why, sizeof(why), "%d pixels differ, the first at (%d, %d): %08x against %08x",
             differ, firstX, firstY, argb(a, firstX, firstY), argb(b, firstX, firstY));
    return why;
}
