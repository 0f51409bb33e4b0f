// Pictures for the preview: the game's screen and the generated images as
// cairo image surfaces, scaled by whole factors with sharp pixels, written
// and read as PNG and compared pixel by pixel.
#ifndef KLOB_PREVIEW_PICTURE_H
#define KLOB_PREVIEW_PICTURE_H

#include <SDL.h>
#include <cairo.h>

#include <string>

// A copy of an SDL surface (any pixel format) as an opaque picture.
cairo_surface_t* picture_of_surface(SDL_Surface* s);

// The picture enlarged by factor, each pixel a factor x factor square.
cairo_surface_t* picture_scaled(cairo_surface_t* p, int factor);

// The part of p at (x, y), w x h, with over drawn on it at its top-left.
cairo_surface_t* picture_composed(cairo_surface_t* p, int x, int y, int w, int h,
                                  cairo_surface_t* over);

// Null when the file cannot be read as PNG.
cairo_surface_t* picture_read(const std::string& path);
bool picture_write(cairo_surface_t* p, const std::string& path);

// Empty when a and b hold the same pixels, else what differs.
std::string picture_difference(cairo_surface_t* a, cairo_surface_t* b);

#endif
