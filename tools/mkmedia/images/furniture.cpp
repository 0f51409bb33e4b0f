// Screen furniture: the scrolling background, the play zone, the panels
// and the window icon.
#include <algorithm>
#include <cmath>

#include "images.h"

namespace {

// The seven piece shapes, as cells in a 4x2 box.
const int shapes[7][4][2] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}},
    {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
};

// A faint outlined square of a drifting piece silhouette.
void ghost_cell(Canvas& c, int x, int y, int size, Rgba col)
{
    // The border gets the full alpha of col, lines two pixels further in get 0.45 of it and the
    // rest 0.22. The inner test looks at i and j separately, so those lines run on to the border
    // and cross each other: at size 10 they are columns and rows 2 and 7.
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            bool edge = i == 0 || j == 0 || i == size - 1 || j == size - 1;
            bool inner = i == 2 || j == 2 || i == size - 3 || j == size - 3;
            double a = edge ? col.a : inner ? col.a * 0.45 : col.a * 0.22;
            // Wrap vertically: the picture repeats every 240 rows.
            int yy = ((y + j) % SCREEN_H + SCREEN_H) % SCREEN_H;
            // Columns are not wrapped: a piece near a side passes x values below 0 or past the
            // last column to Over.
            c.Over(x + i, yy, with_alpha(col, a));
        }
}

}  // namespace

// Works from back to front, so later layers blend over earlier ones. Row 239 must meet row 0
// without a seam, so whatever depends on y either has a period that divides 240 or wraps its row.
Canvas make_background()
{
    Canvas c(SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; y++) {
        // One full cosine over the picture's height: t is 1 at row 0, 0 at row 120 and close to 1
        // again at row 239.
        double t = 0.5 + 0.5 * std::cos(2 * M_PI * y / SCREEN_H);
        for (int x = 0; x < SCREEN_W; x++) {
            double dx = (x - 160) / 160.0;
            Rgba p = mix(rgb(0x0b0e2a), rgb(0x1a1450), t * 0.7 + 0.15 * std::cos(M_PI * dx));
            // Darkens towards the left and right sides only, 0.35 at x = 0 and none at x = 160. A
            // vertical falloff would show where the picture repeats.
            p = darken(p, 0.35 * dx * dx);
            c.Set(x, y, p);
        }
    }
    // Faint diagonal light bands (vertical period 240, so they tile).
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            // The sine repeats every 120 rows, twice in the picture. Two columns to the right
            // count as much as one row down, which gives the slant.
            double v = std::sin(2 * M_PI * (x * 0.5 + y) / 120.0);
            // Alpha grows from 0 at the threshold to 0.035 at the crest, so a band has soft edges.
            if (v > 0.82)
                c.Over(x, y, rgb(0x6a70ff, 0.035 * (v - 0.82) / 0.18));
        }
    // Stars.
    Rng rng(7);
    for (int i = 0; i < 110; i++) {
        int x = rng.Below(SCREEN_W), y = rng.Below(SCREEN_H);
        // The product of two random factors makes dim stars common and bright ones rare.
        double b = 0.12 + 0.4 * rng.Unit() * rng.Unit();
        Rgba col = mix(rgb(0xa0b8ff), rgb(0xffe8c0), rng.Unit());
        c.Over(x, y, with_alpha(col, b));
        // Needs a product above 0.575, since 0.12 + 0.4 * 0.575 = 0.35. Such a star gets four
        // weaker neighbours, the upper and lower ones wrapped like the silhouettes.
        if (b > 0.35) {
            for (int d = -1; d <= 1; d += 2) {
                c.Over(x + d, y, with_alpha(col, b * 0.35));
                c.Over(x, (y + d + SCREEN_H) % SCREEN_H, with_alpha(col, b * 0.35));
            }
        }
    }
    // Drifting piece silhouettes.
    Rng shapesRng(11);
    // The silhouettes have a generator of their own, so a change to the number of stars does not
    // move them.
    for (int i = 0; i < 16; i++) {
        int kind = shapesRng.Below(7);
        // Cell sizes are 10, 12, 14 or 16 pixels.
        int size = 10 + 2 * shapesRng.Below(4);
        int x = shapesRng.Below(SCREEN_W - 2 * size) - size / 2;
        int y = shapesRng.Below(SCREEN_H);
        // The colour index starts at 1, which leaves out colour 0, the grey one. The mix then
        // pulls the colour 60% towards blue to keep the pieces in the background's tone.
        Rgba col = with_alpha(mix(piece_colour(1 + shapesRng.Below(6)), rgb(0x8090ff), 0.6),
                              0.07 + 0.05 * shapesRng.Unit());
        bool turned = shapesRng.Below(2);
        for (const auto& cell : shapes[kind]) {
            // Swapping the coordinates stands the 4x2 box upright. This mirrors as well as turns,
            // so an S shape comes out as an upright Z; both are in the table anyway.
            int cx = turned ? cell[1] : cell[0], cy = turned ? cell[0] : cell[1];
            ghost_cell(c, x + cx * size, y + cy * size, size, col);
        }
    }
    // Dithering has to follow the last blend, as it works on the finished colours.
    c.Dither565();
    return c;
}

Canvas make_playzone()
{
    // 96x176 is a rim of 8 pixels around a well of 80x160, or 10 by 20 cells of 8 pixels.
    const int W = 96, H = 176;
    Canvas c(W, H);
    // Lane profile across its 8 pixels, from the outer edge to the well.
    static const unsigned lane[8] = {0x7282b8, 0x364068, 0x232b4a, 0x1a2039,
                                     0x1a2039, 0x232b4a, 0x2e3860, 0x86a2e8};
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int dl = x, dr = W - 1 - x, dt = y, db = H - 1 - y;
            // The distance to the nearest side selects the lane colour, which also mitres the
            // corners: pixel (3, 50) has d = 3. Pixels with d of 8 or more belong to the well, and
            // the test keeps d inside the table.
            int d = std::min(std::min(dl, dr), std::min(dt, db));
            if (d >= 8)
                continue;
            Rgba p = rgb(lane[d]);
            // Outer rim darker on the lower and right sides.
            if (d == 0 && (dr == 0 || db == 0))
                p = rgb(0x2a3152);
            c.Set(x, y, p);
        }
    // Corner posts with a rivet.
    for (int cy : {0, H - 8})
        for (int cx : {0, W - 8}) {
            // Posts are painted over the rim's corners, so this must come after the rim loop.
            for (int j = 0; j < 8; j++)
                for (int i = 0; i < 8; i++) {
                    Rgba p = rgb(0x3a4674);
                    if (i == 0 || j == 0)
                        p = rgb(0x8494c8);
                    // Tested after the light edge, so the two corners shared by both edges turn
                    // out dark.
                    if (i == 7 || j == 7)
                        p = rgb(0x151a30);
                    // Measured from pixel centres to the middle of the 8x8 post, which lies
                    // between pixels 3 and 4. The radius 2.2 then takes in the central 4x4 pixels,
                    // and 2.9 adds two dark pixels on each side.
                    double dx = i + 0.5 - 4, dy = j + 0.5 - 4;
                    double r = std::sqrt(dx * dx + dy * dy);
                    if (r < 2.2)
                        p = mix(rgb(0xd8e4ff), rgb(0x6070a8), std::min(1.0, (dx + dy + 3) / 5));
                    else if (r < 2.9)
                        p = rgb(0x10142a);
                    c.Set(cx + i, cy + j, p);
                }
        }
    // Well: dark and quiet, with faint column guides.
    for (int y = 8; y < H - 8; y++)
        for (int x = 8; x < W - 8; x++) {
            // Reaches exactly 1 on the last well row: (167 - 8) / 159.
            double t = (y - 8) / double(H - 17);
            Rgba p = mix(rgb(0x0c1230), rgb(0x05070f), t);
            int col = (x - 8) % 8;
            if (col == 0 && x > 8)
                p = lighten(p, 0.035);
            // Comes last so that the shadow wins over gradient and guides.
            if (y == 8 || x == 8)
                p = rgb(0x03040a);   // shadow under the rim
            c.Set(x, y, p);
        }
    c.Dither565();
    return c;
}

Canvas make_score_panel()
{
    // The style is a local value, so these changes stay within this panel.
    PanelStyle st = menu_style();
    st.light = rgb(0xffd880);
    st.dark = rgb(0x8a5a20);
    st.fill = rgb(0x0c1026, 0.92);
    return make_panel(80, 32, st);
}

Canvas make_time_panel()
{
    PanelStyle st = menu_style();
    st.fill = rgb(0x0c1026, 0.92);
    st.openLeft = true;
    Canvas c = make_panel(80, 32, st);
    // A small stopwatch in the space right of the eight characters.
    c.Vector([](cairo_t* cr) {
        // On a half pixel a one pixel wide vertical line fills column 71 alone and stays sharp.
        // Eight characters take 64 columns, and the watch fits in the 16 that remain.
        double x = 71.5, y = 17;
        cairo_set_line_width(cr, 1.0);
        cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
        cairo_rgba(cr, rgb(0x1a2450));
        // Keeps the circle as the current path so that the stroke below can outline it.
        cairo_fill_preserve(cr);
        cairo_rgba(cr, rgb(0xb8d0ff));
        cairo_stroke(cr);
        cairo_rectangle(cr, x - 1.5, y - 8.5, 3, 2);
        cairo_fill(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 3.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2.5, y + 1);
        cairo_rgba(cr, rgb(0xffffff));
        cairo_stroke(cr);
    });
    return c;
}

// The font argument is the finished sheet from make_font_sheet, since draw_text copies glyph cells
// out of it.
Canvas make_next_panel(const Canvas& font)
{
    Canvas c = make_panel(44, 48, menu_style());
    // Caption under the preview cells (x 6..37 of the panel hold the cells).
    draw_text(c, font, 6, 27, "NEXT", BAND_NORMAL);
    return c;
}

Canvas make_rule_panel()
{
    PanelStyle st = menu_style();
    st.fill = rgb(0x0c1026, 0.88);
    Canvas c = make_panel(72, 64, st);
    // Divider between the ball row and the piece or stack row.
    for (int x = 6; x < 66; x++) {
        // A dark row above a lighter one reads as a groove, placed across the middle of the 64
        // rows.
        c.Set(x, 31, rgb(0x050816));
        c.Set(x, 32, rgb(0x3a5294, 0.9));
    }
    return c;
}

Canvas make_window_icon(const Canvas& pieces)
{
    PanelStyle st = menu_style();
    st.radius = 5;
    st.bevel = 1;
    st.fill = rgb(0x0a0f26);
    Canvas c = make_panel(32, 32, st);
    // A T piece, the ball and a paddle.
    const int cells[4][2] = {{4, 4}, {12, 4}, {20, 4}, {12, 12}};
    for (const auto& p : cells)
        c.DrawPart(pieces, 8, 0, 8, 8, p[0], p[1]);
    // The ball tile; it ends at row 21, just above the paddle, whose three parts join into 24
    // pixels from x = 4.
    c.DrawPart(pieces, 0, 24, 8, 8, 21, 14);
    for (int part = 0; part < 3; part++)
        c.DrawPart(pieces, 8 + 8 * part, 24, 8, 8, 4 + 8 * part, 23);
    return c;
}

Canvas make_app_icon(const Canvas& icon, int size)
{
    Canvas c(size, size);
    // Whole factors keep the pixels square: 192 / 32 gives 6 and 512 / 32 gives 16. If size is
    // smaller than the icon the factor stays 1 and the offsets go negative.
    int f = std::max(1, std::min(size / icon.w, size / icon.h));
    c.DrawScaled(icon, (size - icon.w * f) / 2, (size - icon.h * f) / 2, f);
    return c;
}
