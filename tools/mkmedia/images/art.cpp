/*
 * Does the pixel arithmetic behind the image generator. Colours keep straight alpha in doubles,
 * and the drawing calls that blend end in Canvas::Over, which combines one pixel at a time through
 * over(). Vector and Save convert the pixels to Cairo's 8-bit premultiplied form, and Vector also
 * converts them back. Reads outside a canvas or mask give transparent or zero and writes there are
 * dropped, so callers may draw partly off the edge.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Takes 0xRRGGBB and ignores higher bits: 0xff8000 gives r = 1, g = 128/255 and b = 0.
Rgba rgb(unsigned hex, double a)
{
    return Rgba{((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, a};
}

Rgba mix(Rgba a, Rgba b, double t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

Rgba lighten(Rgba c, double t)
{
    // White takes the alpha of c, so the mix changes colour only and leaves coverage as it was.
    Rgba white{1, 1, 1, c.a};
    return mix(c, white, t);
}

Rgba darken(Rgba c, double t)
{
    Rgba black{0, 0, 0, c.a};
    return mix(c, black, t);
}

Rgba with_alpha(Rgba c, double a)
{
    c.a = a;
    return c;
}

Rgba over(Rgba top, Rgba below)
{
    double a = top.a + below.a * (1 - top.a);
    if (a <= 0)
        return Rgba{0, 0, 0, 0};
    // Weights each colour by its share of the result, then divides by the combined alpha to return
    // to straight form. Half-transparent red over opaque blue gives a = 1, r = 0.5, b = 0.5. The
    // early return above keeps this from dividing by zero.
    auto ch = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return Rgba{ch(top.r, below.r), ch(top.g, below.g), ch(top.b, below.b), a};
}

double luma(Rgba c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Xorshift step: a nonzero state never becomes zero, while a zero state would stay zero for good.
unsigned Rng::Next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Rng::Unit()
{
    // Keeps the upper 24 bits and divides by 2^24, so the largest result is 16777215/16777216,
    // just under 1.
    return (Next() >> 8) / 16777216.0;
}

// n must be positive, since zero would divide by zero.
int Rng::Below(int n)
{
    return int(Next() % unsigned(n));
}

double Mask::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return a[size_t(y) * w + x];
}

void Mask::Set(int x, int y, double v)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    a[size_t(y) * w + x] = v;
}

// Each result pixel is the largest coverage found within the radius. The result keeps the size of
// the source, so growth past the edge is lost unless the mask has a margin.
Mask Mask::Dilated(int radius, bool round) const
{
    Mask out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double m = 0;
            for (int dy = -radius; dy <= radius; dy++)
                for (int dx = -radius; dx <= radius; dx++) {
                    // The extra radius in the limit fills out the disc: with radius 2 the limit is
                    // 6, so offset (2, 1) counts with 5 and the corner (2, 2) drops out with 8.
                    if (round && radius > 1 && dx * dx + dy * dy > radius * radius + radius)
                        continue;
                    m = std::max(m, At(x + dx, y + dy));
                }
            out.a[size_t(y) * w + x] = m;
        }
    return out;
}

Mask Mask::Shifted(int dx, int dy) const
{
    Mask out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out.a[size_t(y) * w + x] = At(x - dx, y - dy);
    return out;
}

Canvas::Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height, Rgba{0, 0, 0, 0})
{
}

Rgba Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return Rgba{0, 0, 0, 0};
    return px[size_t(y) * w + x];
}

void Canvas::Set(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    px[size_t(y) * w + x] = c;
}

void Canvas::Over(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= w || y >= h || c.a <= 0)
        return;
    Rgba& p = px[size_t(y) * w + x];
    p = over(c, p);
}

// Blends instead of replacing, so a translucent colour tints what is there.
void Canvas::Fill(int x, int y, int fw, int fh, Rgba c)
{
    for (int j = y; j < y + fh; j++)
        for (int i = x; i < x + fw; i++)
            Over(i, j, c);
}

void Canvas::Clear(Rgba c)
{
    std::fill(px.begin(), px.end(), c);
}

void Canvas::Draw(const Canvas& src, int x, int y, double alpha)
{
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++) {
            Rgba c = src.px[size_t(j) * src.w + i];
            c.a *= alpha;
            Over(x + i, y + j, c);
        }
}

void Canvas::DrawPart(const Canvas& src, int sx, int sy, int sw, int sh, int x, int y)
{
    for (int j = 0; j < sh; j++)
        for (int i = 0; i < sw; i++)
            Over(x + i, y + j, src.Get(sx + i, sy + j));
}

// Dividing by scale picks the source pixel: at scale 3, columns 0 to 2 all read source column 0.
void Canvas::DrawScaled(const Canvas& src, int x, int y, int scale)
{
    for (int j = 0; j < src.h * scale; j++)
        for (int i = 0; i < src.w * scale; i++)
            Over(x + i, y + j, src.px[size_t(j / scale) * src.w + i / scale]);
}

void Canvas::Paint(const Mask& m, int x, int y, Rgba c)
{
    PaintClipped(m, x, y, c, 0, 0, w, h);
}

void Canvas::PaintClipped(const Mask& m, int x, int y, Rgba c, int cx, int cy, int cw, int ch)
{
    for (int j = 0; j < m.h; j++)
        for (int i = 0; i < m.w; i++) {
            double v = m.a[size_t(j) * m.w + i];
            int X = x + i, Y = y + j;
            if (v <= 0 || X < cx || Y < cy || X >= cx + cw || Y >= cy + ch)
                continue;
            // Coverage scales the alpha: a colour with alpha 0.5 under coverage 0.5 is blended at
            // 0.25.
            Over(X, Y, with_alpha(c, c.a * v));
        }
}

// Cairo works on premultiplied native-endian ARGB words.
static void to_cairo(const Canvas& c, cairo_surface_t* s)
{
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < c.h; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < c.w; x++) {
            Rgba p = c.px[size_t(y) * c.w + x];
            double a = clamp01(p.a);
            uint32_t A = uint32_t(std::lround(a * 255));
            // Multiplies by the rounded alpha so that no channel can exceed it, as premultiplied
            // pixels require. Alpha 0.5 becomes 128, and full red then also becomes 128.
            uint32_t R = uint32_t(std::lround(clamp01(p.r) * A));
            uint32_t G = uint32_t(std::lround(clamp01(p.g) * A));
            uint32_t B = uint32_t(std::lround(clamp01(p.b) * A));
            row[x] = (A << 24) | (R << 16) | (G << 8) | B;
        }
    }
    cairo_surface_mark_dirty(s);
}

static void from_cairo(cairo_surface_t* s, Canvas& c)
{
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < c.h; y++) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < c.w; x++) {
            uint32_t v = row[x];
            double A = (v >> 24) & 255;
            Rgba p{0, 0, 0, 0};
            // Dividing by alpha undoes the premultiplication; fully transparent pixels hold no
            // colour and stay zero.
            if (A > 0) {
                p.r = ((v >> 16) & 255) / A;
                p.g = ((v >> 8) & 255) / A;
                p.b = (v & 255) / A;
                p.a = A / 255.0;
            }
            c.px[size_t(y) * c.w + x] = p;
        }
    }
}

// The whole canvas passes through 8 bits per channel, so even pixels that draw leaves alone are
// rounded. The context is valid only during the callback.
void Canvas::Vector(const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    to_cairo(*this, s);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    from_cairo(s, *this);
    cairo_surface_destroy(s);
}

Canvas Canvas::Crop(int x, int y, int cw, int ch) const
{
    Canvas out(cw, ch);
    for (int j = 0; j < ch; j++)
        for (int i = 0; i < cw; i++)
            out.Set(i, j, Get(x + i, y + j));
    return out;
}

void Canvas::Dither565()
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Rgba& p = px[size_t(y) * w + x];
            if (p.a < 1)
                continue;
            // Thresholds run from 0.5/16 to 15.5/16, so a value exactly on a level is never
            // raised. For 0.5 at 32 levels, s is 15.5: a threshold of 0.5/16 gives 16/31, and one
            // of 15.5/16 gives 15/31.
            double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
            auto q = [t](double v, int levels) {
                double s = clamp01(v) * (levels - 1);
                double f = std::floor(s);
                if (s - f > t)
                    f += 1;
                return std::min(f, double(levels - 1)) / (levels - 1);
            };
            p.r = q(p.r, 32);
            p.g = q(p.g, 64);
            p.b = q(p.b, 32);
        }
}

// Returns false when Cairo reports any failure, and frees the surface either way.
bool Canvas::Save(const std::string& path) const
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    to_cairo(*this, s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

void cairo_rgba(cairo_t* cr, Rgba c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
