// Menu frame sheet textbox.png: nine 16x16 frame tiles and the cursor.
#include <algorithm>

#include "images.h"

namespace {

const char* const cursorArt[8] = {
    "........##......",
    "........#W##....",
    "#########WYY##..",
    "#WWWWWWWWWYYYY##",
    "#OOOOOOOOOOOOOO#",
    "#########OOO##..",
    "........#O##....",
    "........##......",
};

}  // namespace

// The 48x48 panel doubles as a 3x3 grid of 16-pixel tiles, which draw_menu cuts apart; the cursor
// lies below it at row 48.
Canvas make_textbox()
{
    Canvas c(48, 56);
    c.Draw(make_panel(48, 48, menu_style()), 0, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++) {
            Rgba p{0, 0, 0, 0};
            switch (cursorArt[y][x]) {
            case '#': p = rgb(0x201000); break;
            case 'W': p = rgb(0xfffbd0); break;
            case 'Y': p = rgb(0xffe040); break;
            case 'O': p = rgb(0xf08a10); break;
            default: break;
            }
            c.Set(x, 48 + y, p);
        }
    return c;
}

void draw_menu(Canvas& screen, const Canvas& font, const Canvas& box, int x, int y,
               const std::vector<MenuLine>& lines, int choice, bool active)
{
    std::string text;
    int columns = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i)
            text += '\n';
        text += lines[i].text;
        if (!lines[i].text.empty())
            columns = std::max(columns, int(lines[i].text.size() - 1) / 2);
    }
    int breaks = lines.empty() ? 0 : int(lines.size()) - 1;
    // Line breaks count as text, so this holds only for no lines or a single empty one.
    if (text.empty()) {
        screen.DrawPart(box, 0, 0, 48, 48, x - 8, y - 8);
        return;
    }
    // A longest line of 10 characters gives columns = 9 / 2 = 4, so 6 tiles or 96 pixels across.
    // Three lines give 4 tiles down, from y - 8 to y + 56. Only the middle tiles repeat.
    for (int i = 0; i <= columns + 1; i++)
        for (int j = 0; j <= breaks + 1; j++) {
            int sx = i == 0 ? 0 : i == columns + 1 ? 32 : 16;
            int sy = j == 0 ? 0 : j == breaks + 1 ? 32 : 16;
            screen.DrawPart(box, sx, sy, 16, 16, x - 8 + 16 * i, y - 8 + 16 * j);
        }
    for (size_t i = 0; i < lines.size(); i++)
        draw_text(screen, font, x, y + 16 * int(i), lines[i].text, active ? lines[i].state : BAND_DISABLED);
    // Drawn last because it overlaps the frame's left edge. A choice of 1 puts it at y + 6, within
    // the 16-pixel band of lines[0].
    if (active)
        screen.DrawPart(box, 0, 48, 16, 8, x - 16, y + 16 * choice - 10);
}
