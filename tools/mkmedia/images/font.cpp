// Font sheet text.png: the console font's glyphs for the bytes 32..127 in
// three colour bands (normal, marked, disabled), each glyph with a dark
// outline and a drop shadow so that it reads over any background.
#include "images.h"

namespace {

struct BandStyle {
    int y;
    Rgba top, bottom;      // fill gradient over the glyph's height
    Rgba outline, shadow;
};

const BandStyle bands[3] = {
    {BAND_NORMAL, rgb(0xffffff), rgb(0xa6d4ff), rgb(0x070b1e), rgb(0x000000, 0.6)},
    {BAND_MARKED, rgb(0xfff6a0), rgb(0xff9c1a), rgb(0x2e0c00), rgb(0x000000, 0.6)},
    {BAND_DISABLED, rgb(0x8c93a6), rgb(0x646b80), rgb(0x0c0f1a, 0.85), rgb(0x000000, 0.35)},
};

int glyph_row(unsigned v)
{
    return v < 64 ? 0 : v < 96 ? 1 : 2;
}

void draw_glyph(Canvas& sheet, const ConsoleFont& font, unsigned code, int cx, int cy, const BandStyle& st)
{
    Mask m = font.GlyphMask(code);
    // Work on a padded mask so that the outline can be clipped to the cell.
    Mask pad(m.w + 2, m.h + 2);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++)
            pad.Set(x + 1, y + 1, m.At(x, y));
    Mask outline = pad.Dilated(1, false);
    Mask shadow = outline.Shifted(1, 1);
    int ox = cx - 1, oy = cy - 1;
    sheet.PaintClipped(shadow, ox, oy, st.shadow, cx, cy, 8, 16);
    sheet.PaintClipped(outline, ox, oy, st.outline, cx, cy, 8, 16);
    for (int y = 0; y < m.h && y < 16; y++)
        for (int x = 0; x < m.w && x < 8; x++) {
            if (m.At(x, y) <= 0)
                continue;
            sheet.Over(cx + x, cy + y, mix(st.top, st.bottom, clamp01((y - 3) / 9.0)));
        }
}

}  // namespace

Canvas make_font_sheet(const ConsoleFont& font)
{
    Canvas sheet(256, 240);
    for (const BandStyle& st : bands)
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 32; col++) {
                unsigned code = 32 + 32 * row + col;
                if (code == 127)
                    continue;
                draw_glyph(sheet, font, code, 8 * col, st.y + 16 * row, st);
            }
    return sheet;
}

void draw_text(Canvas& screen, const Canvas& font, int x, int y, const std::string& s, int band)
{
    int px = x, py = y;
    for (unsigned char v : s) {
        if (v == '\n') {
            px = x;
            py += 16;
            continue;
        }
        screen.DrawPart(font, 8 * (v & 31), band + 16 * glyph_row(v), 8, 16, px, py);
        px += 8;
    }
}
