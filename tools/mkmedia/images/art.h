// Drawing kit of the image generator: colours, an RGBA canvas with straight
// alpha (pixel work and compositing), vector drawing through Cairo, alpha
// masks for outlines and shadows, and PNG output.
#ifndef KLOB_MKIMAGES_ART_H
#define KLOB_MKIMAGES_ART_H

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct Rgba {
    double r, g, b, a;
};

Rgba rgb(unsigned hex, double a = 1.0);
Rgba mix(Rgba a, Rgba b, double t);       // t = 0 gives a, 1 gives b
Rgba lighten(Rgba c, double t);           // towards white
Rgba darken(Rgba c, double t);            // towards black
Rgba with_alpha(Rgba c, double a);
Rgba over(Rgba top, Rgba below);          // straight-alpha source-over
double luma(Rgba c);                      // 0..1, Rec. 601 weights
double clamp01(double v);

// Small deterministic generator (fixed seeds only).
class Rng {
public:
    explicit Rng(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    unsigned Next();
    double Unit();                        // [0, 1)
    int Below(int n);                     // [0, n)
private:
    unsigned state;
};

// Coverage mask: 0..1 per pixel.
struct Mask {
    int w = 0, h = 0;
    std::vector<double> a;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), a(size_t(width) * height, 0.0) {}
    double At(int x, int y) const;        // 0 outside
    void Set(int x, int y, double v);
    Mask Dilated(int radius, bool round = true) const;
    Mask Shifted(int dx, int dy) const;
};

class Canvas {
public:
    int w = 0, h = 0;
    std::vector<Rgba> px;

    Canvas() = default;
    Canvas(int width, int height);

    Rgba Get(int x, int y) const;         // transparent outside
    void Set(int x, int y, Rgba c);       // replace; ignored outside
    void Over(int x, int y, Rgba c);      // blend; ignored outside
    void Fill(int x, int y, int fw, int fh, Rgba c);    // blend a rectangle
    void Clear(Rgba c);                   // replace everything
    // Composites the whole of src with its top-left at (x, y).
    void Draw(const Canvas& src, int x, int y, double alpha = 1.0);
    // Composites a part of src.
    void DrawPart(const Canvas& src, int sx, int sy, int sw, int sh, int x, int y);
    // Composites src enlarged by an integer factor, each pixel a square.
    void DrawScaled(const Canvas& src, int x, int y, int scale);
    // Paints colour c where the mask covers, clipped to the rectangle given.
    void Paint(const Mask& m, int x, int y, Rgba c);
    void PaintClipped(const Mask& m, int x, int y, Rgba c, int cx, int cy, int cw, int ch);
    // Vector drawing with Cairo on top of the current pixels.
    void Vector(const std::function<void(cairo_t*)>& draw);
    Canvas Crop(int x, int y, int cw, int ch) const;
    // Ordered dither to the 5-6-5 levels of a 16-bit screen (opaque pixels).
    void Dither565();
    bool Save(const std::string& path) const;
};

void cairo_rgba(cairo_t* cr, Rgba c);   // Cairo source colour

#endif
