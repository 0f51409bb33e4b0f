// Block sheets: pieces.png and its holiday twin pieces-xmas.png.
#include <functional>

#include "images.h"

namespace {

// Colours 0..6, spread in brightness so that they stay apart without hue:
// 0 grey, 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 violet.
const unsigned normalColours[7] = {0x9a9ea8, 0xe83434, 0xffe650, 0x5cde5c,
                                   0x74e6ff, 0x2c44d4, 0xa65ae8};
// Holiday wrapping paper, same brightness ladder.
const unsigned xmasColours[7] = {0xa8bccc, 0xd62a2a, 0xf2c232, 0x3cb44a,
                                 0x6ee6ff, 0x2a40b8, 0x9a46c8};
const unsigned xmasRibbons[7] = {0xd02030, 0xffe070, 0xfcfcff, 0xd82a2a,
                                 0xffffff, 0xe03a3a, 0xffe070};

// A 4x4 mark in the middle of each colour so that colours also differ in
// shape: none, dot, ring, bar, diagonal, cross, corners.
const char* const marks[7] = {
    "................",
    ".....##..##.....",
    ".##.#..##..#.##.",
    "........########",
    "#....#....#....#",
    ".#..####.#...#..",
    "#..#........#..#",
};

bool mark_at(int colour, int x, int y)
{
    if (x < 2 || x > 5 || y < 2 || y > 5)
        return false;
    return marks[colour][(y - 2) * 4 + (x - 2)] == '#';
}

// Falling block: bright, glossy, raised bevel.
void falling_tile(Canvas& c, int ox, int oy, Rgba base, int colour)
{
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            Rgba p = mix(lighten(base, 0.18), darken(base, 0.12), y / 7.0);
            if (mark_at(colour, x, y))
                p = lighten(base, 0.45);
            if (y == 0 || x == 0)
                p = lighten(base, 0.55);
            if (y == 7 || x == 7)
                p = darken(base, 0.5);
            if ((x == 0 && y == 7) || (x == 7 && y == 0))
                p = darken(base, 0.15);
            c.Set(ox + x, oy + y, p);
        }
    c.Set(ox + 1, oy + 1, lighten(base, 0.85));
    c.Set(ox + 2, oy + 1, lighten(base, 0.6));
    c.Set(ox + 1, oy + 2, lighten(base, 0.6));
}

// Settled block: darker and matte, sunk into a dark rim.
void settled_tile(Canvas& c, int ox, int oy, Rgba body, int colour)
{
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            Rgba p = body;
            if (mark_at(colour, x, y))
                p = darken(body, 0.3);
            if (y == 1 || x == 1)
                p = lighten(body, 0.22);
            if (y == 6 || x == 6)
                p = darken(body, 0.28);
            if (x == 0 || y == 0 || x == 7 || y == 7)
                p = darken(body, 0.6);
            c.Set(ox + x, oy + y, p);
        }
}

// Lightens for t > 0, darkens for t < 0.
Rgba shade(Rgba c, double t)
{
    return t < 0 ? darken(c, -t) : lighten(c, t);
}

// Gift box: paper, ribbon cross and a bow knot (falling) or a dusting of
// snow (settled); paper and ribbon shaded by t, the ribbon less.
void gift_tile(Canvas& c, int ox, int oy, double t, int colour, bool settled)
{
    Rgba paper = shade(rgb(xmasColours[colour]), t);
    Rgba ribbon = shade(rgb(xmasRibbons[colour]), t * 0.6);
    if (settled)
        ribbon = darken(ribbon, 0.22);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            Rgba p = mix(lighten(paper, 0.12), darken(paper, 0.12), y / 7.0);
            if (x == 3 || x == 4 || y == 3 || y == 4)
                p = (x == 3 || y == 3) ? ribbon : mix(ribbon, darken(paper, 0.3), 0.5);
            if (!settled) {
                if (y == 0 || x == 0)
                    p = lighten(p, 0.4);
                if (y == 7 || x == 7)
                    p = darken(p, 0.45);
            } else {
                if (x == 0 || y == 0 || x == 7 || y == 7)
                    p = darken(paper, 0.6);
            }
            c.Set(ox + x, oy + y, p);
        }
    if (!settled) {
        // Bow loops above the crossing.
        c.Set(ox + 2, oy + 2, lighten(ribbon, 0.3));
        c.Set(ox + 5, oy + 2, lighten(ribbon, 0.3));
        c.Set(ox + 3, oy + 3, lighten(ribbon, 0.5));
        c.Set(ox + 4, oy + 3, lighten(ribbon, 0.5));
    } else {
        // A dusting of snow on the lid.
        Rgba snow = rgb(0xf4f8ff), snowShade = rgb(0xb8cce8);
        static const char* const dust[2] = {".##..#.", ".#....."};
        for (int x = 1; x < 7; x++) {
            int k = (x + colour) % 7;
            if (dust[0][k] == '#')
                c.Set(ox + x, oy + 1, snow);
            if (dust[1][k] == '#')
                c.Set(ox + x, oy + 2, snowShade);
        }
    }
}

// Round ball with a dark rim, lit from the upper left.
const char* const ballArt[8] = {
    "..####..",
    ".#WWLL#.",
    "#WWLLLM#",
    "#WLLLMM#",
    "#LLLMMD#",
    "#LMMMDD#",
    ".#MDDD#.",
    "..####..",
};

void ball_sprite(Canvas& c, int ox, int oy, Rgba light, Rgba mid, Rgba dark, Rgba rim)
{
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            switch (ballArt[y][x]) {
            case '#': c.Set(ox + x, oy + y, rim); break;
            case 'W': c.Set(ox + x, oy + y, rgb(0xffffff)); break;
            case 'L': c.Set(ox + x, oy + y, light); break;
            case 'M': c.Set(ox + x, oy + y, mid); break;
            case 'D': c.Set(ox + x, oy + y, dark); break;
            default: break;
            }
        }
}

// One 8x8 part of a horizontal paddle: 0 left end, 1 middle, 2 right end.
// Metal body with bright caps at the ends.
Rgba paddle_pixel(int part, int x, int y, bool xmas)
{
    // Distance from the rounded end decides the shape.
    bool end = part != 1;
    int ex = part == 0 ? x : 7 - x;   // distance from the outer edge
    if (end) {
        static const int inset[8] = {3, 1, 0, 0, 0, 0, 1, 3};
        if (ex < inset[y])
            return Rgba{0, 0, 0, 0};
        if (ex == inset[y] || y == 0 || y == 7)
            return rgb(0x100c1c);
    } else if (y == 0 || y == 7) {
        return rgb(0x100c1c);
    }
    static const unsigned body[8] = {0, 0xffffff, 0xe6eef8, 0xc8d4e4, 0xa8b8cc, 0x8c9cb4, 0x5e6a82, 0};
    Rgba p = rgb(body[y]);
    if (xmas) {
        // Candy-cane stripes running diagonally across the segments.
        int gx = part * 8 + x;
        bool red = ((gx + y) / 3) % 2 == 0;
        static const unsigned stripes[8] = {0, 0xffb0b0, 0xff4a4a, 0xe82a2a, 0xd01e1e, 0xb01818, 0x801010, 0};
        if (red)
            p = rgb(stripes[y]);
    } else if (end && ex < 5) {
        static const unsigned caps[8] = {0, 0xffc0a0, 0xff7050, 0xf04a30, 0xd83020, 0xb02418, 0x781410, 0};
        p = rgb(caps[y]);
    } else if (!end && x == 0) {
        p = darken(p, 0.18);   // seam between segments
    } else if (y == 3 || y == 4) {
        p = mix(p, rgb(0x80f0ff), 0.35);   // glowing core line
    }
    return p;
}

void paddle_parts(Canvas& c, bool xmas)
{
    for (int part = 0; part < 3; part++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                Rgba p = paddle_pixel(part, x, y, xmas);
                c.Set(8 + part * 8 + x, 24 + y, p);       // top and bottom paddles
                c.Set(56 + y, 16 + part * 8 + x, p);      // side paddles, transposed
            }
}

// Brightness targets (mean Rec. 601 luma, 0..255) of the tiles of each row,
// so that no two colours are told apart by hue alone.
const double normalFalling[7] = {0, 122, 205, 165, 185, 100, 143};
const double normalSettled[7] = {100, 66, 142, 114, 128, 52, 82};
const double xmasFalling[7] = {0, 135, 190, 115, 170, 95, 152};
const double xmasSettled[7] = {100, 86, 144, 72, 128, 56, 114};

double tile_luma(const Canvas& t)
{
    double sum = 0;
    int n = 0;
    for (const Rgba& p : t.px)
        if (p.a >= 0.5) {
            sum += luma(p) * 255;
            n++;
        }
    return n ? sum / n : 0;
}

typedef std::function<void(Canvas&, double)> TileArt;

// Draws a tile with its base colour shaded until the tile's brightness meets
// the target (brightness grows with the shade, so bisection finds it).
void tuned_tile(Canvas& sheet, int ox, int oy, double target, const TileArt& art)
{
    double lo = -0.95, hi = 0.95;
    for (int i = 0; i < 30; i++) {
        double mid = (lo + hi) / 2;
        Canvas t(8, 8);
        art(t, mid);
        (tile_luma(t) < target ? lo : hi) = mid;
    }
    Canvas t(8, 8);
    art(t, (lo + hi) / 2);
    sheet.Draw(t, ox, oy);
}

}  // namespace

Rgba piece_colour(int colour)
{
    return rgb(normalColours[colour]);
}

Canvas make_pieces(bool xmas)
{
    Canvas c(64, 40);
    for (int k = 0; k < 7; k++) {
        if (xmas) {
            if (k == 0)
                gift_tile(c, 0, 0, 0.0, 0, false);
            else
                tuned_tile(c, 8 * k, 0, xmasFalling[k], [k](Canvas& t, double s) { gift_tile(t, 0, 0, s, k, false); });
            tuned_tile(c, 8 * k, 8, xmasSettled[k], [k](Canvas& t, double s) { gift_tile(t, 0, 0, s, k, true); });
        } else {
            Rgba base = rgb(normalColours[k]);
            // Column 0 of row 0 is the preview and flash tile: silver-white.
            if (k == 0)
                falling_tile(c, 0, 0, rgb(0xdce4f2), 0);
            else
                tuned_tile(c, 8 * k, 0, normalFalling[k],
                           [k, base](Canvas& t, double s) { falling_tile(t, 0, 0, shade(base, s), k); });
            tuned_tile(c, 8 * k, 8, normalSettled[k],
                       [k, base](Canvas& t, double s) { settled_tile(t, 0, 0, shade(base, s), k); });
        }
    }
    if (xmas)
        ball_sprite(c, 0, 24, rgb(0xf4faff), rgb(0xcfe2f8), rgb(0x8cb0e0), rgb(0x142044));   // snowball
    else
        ball_sprite(c, 0, 24, rgb(0xfff8c8), rgb(0xffd040), rgb(0xf08a10), rgb(0x1c0c04));
    paddle_parts(c, xmas);
    return c;
}
