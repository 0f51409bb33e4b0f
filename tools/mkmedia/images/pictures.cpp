// Pictures: the title built from blocks and the end-of-game banners set in
// the large console font.
#include <cmath>
#include <cstring>

#include "images.h"

namespace {

// One string per row of blocks, '#' marking a block. A letter's width is the length of its first
// string, so all five must be equally long.
const char* const letters[4][5] = {
    {"#..#", "#.#.", "##..", "#.#.", "#..#"},
    {"#..", "#..", "#..", "#..", "###"},
    {".##.", "#..#", "#..#", "#..#", ".##."},
    {"###.", "#..#", "###.", "#..#", "###."},
};
const int letterColours[4] = {1, 2, 4, 6};

struct EndStyle {
    Rgba top, middle, bottom, outline;
    Rgba light, dark;   // plaque rim
};

const EndStyle endStyles[3] = {
    {rgb(0xfff8c0), rgb(0xffb428), rgb(0xe2401a), rgb(0x1e0600), rgb(0xffd070), rgb(0x9a4a14)},
    {rgb(0xffe0e0), rgb(0xff5a5a), rgb(0xb01020), rgb(0x1e0004), rgb(0xff8080), rgb(0x8a1420)},
    {rgb(0xeefcff), rgb(0x5ccfff), rgb(0x2a58e6), rgb(0x02061e), rgb(0x9ce0ff), rgb(0x2a4a9a)},
};

}  // namespace

Canvas make_title(const Canvas& pieces)
{
    // W is a left margin of 5, letters 32, 24, 32 and 32 pixels wide with three gaps of 8, and a
    // right margin of 5 for the outline and shadow.
    const int W = 154, H = 46;
    Canvas blocks(W, H);
    Mask solid(W, H);
    int x = 5;
    const int y = 2;
    for (int l = 0; l < 4; l++) {
        int width = int(std::strlen(letters[l][0]));
        for (int row = 0; row < 5; row++)
            for (int col = 0; col < width; col++) {
                if (letters[l][row][col] != '#')
                    continue;
                int bx = x + 8 * col, by = y + 8 * row;
                blocks.DrawPart(pieces, 8 * letterColours[l], 0, 8, 8, bx, by);
                // The whole cell counts as solid whatever the tile's alpha. The ball is not
                // entered here, so it gets no outline or shadow of its own.
                for (int j = 0; j < 8; j++)
                    for (int i = 0; i < 8; i++)
                        solid.Set(bx + i, by + j, 1);
            }
        if (l == 2)   // the ball sits in the hole of the O
            blocks.DrawPart(pieces, 0, 24, 8, 8, x + 12, y + 16);
        x += 8 * width + 8;
    }
    Canvas c(W, H);
    Mask outline = solid.Dilated(1, false);
    // Painted back to front: the outline mask includes the letters themselves, and the blocks
    // drawn last leave just its border showing.
    c.Paint(outline.Dilated(1, false).Shifted(3, 3), 0, 0, rgb(0x000000, 0.45));
    c.Paint(outline, 0, 0, rgb(0x05060e));
    c.Draw(blocks, 0, 0);
    return c;
}

// style indexes endStyles directly and must be 0 to 2.
Canvas make_end_picture(const ConsoleFont& big, const char* first, const char* second, int style)
{
    const EndStyle& st = endStyles[style];
    const int W = 160, H = 88;
    Canvas c(W, H);
    // The plaque covers the play zone (screen x 112..207) with a little to spare.
    const int px = 26, py = 8, pw = 108, ph = 74;
    PanelStyle ps = menu_style();
    ps.radius = 9;
    ps.bevel = 2;
    ps.fill = rgb(0x080a1c, 0.86);
    ps.light = st.light;
    ps.dark = st.dark;
    c.Draw(make_panel(pw, ph, ps), px, py);

    // Glyph cells are 16x32 with capitals in rows 6..25.
    Mask text(W, H);
    const char* lines[2] = {first, second};
    const int gap = 2;
    // Down the plaque run 12 rows of margin, 20 of capitals, 10 of gap, 20 of capitals and 12 of
    // margin, together ph = 74.
    int capTop[2] = {py + 12, py + 12 + 20 + 10};
    for (int l = 0; l < 2; l++) {
        int n = int(std::strlen(lines[l]));
        // Gaps lie between glyphs only: four 16-pixel glyphs take 4 * 16 + 3 * 2 = 70 pixels and
        // start at column 45.
        int width = n * big.width + (n - 1) * gap;
        int gx = (W - width) / 2;
        for (int i = 0; i < n; i++) {
            Mask g = big.GlyphMask((unsigned char)lines[l][i]);
            for (int y = 0; y < g.h; y++)
                for (int x = 0; x < g.w; x++)
                    if (g.At(x, y) > 0)
                        text.Set(gx + x, capTop[l] - 6 + y, 1);
            gx += big.width + gap;
        }
    }
    Mask edge = text.Dilated(2, true);
    c.Paint(edge.Shifted(2, 2), 0, 0, rgb(0x000000, 0.55));
    c.Paint(edge, 0, 0, st.outline);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (text.At(x, y) <= 0)
                continue;
            int l = y < capTop[1] - 3 ? 0 : 1;
            // t runs from 0 on the first capital row to 1 on the twentieth, 19 rows lower;
            // clamping gives anything above or below the end colours.
            double t = clamp01((y - capTop[l]) / 19.0);
            Rgba p = t < 0.5 ? mix(st.top, st.middle, t * 2) : mix(st.middle, st.bottom, t * 2 - 1);
            // A thin highlight on the upper edge of every stroke.
            if (text.At(x, y - 1) <= 0)
                p = lighten(p, 0.5);
            c.Set(x, y, p);
        }
    return c;
}
