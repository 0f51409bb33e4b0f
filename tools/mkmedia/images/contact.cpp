// Contact sheet: composed screens as the game draws them, then every sheet,
// picture, panel and icon enlarged, each with its name.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "images.h"

namespace {

// Holds borrowed pointers, so the images must outlive the library and must not move while it is in
// use.
typedef std::map<std::string, const Canvas*> Library;

// A missing name throws, which stops the whole contact sheet instead of leaving a gap in it.
const Canvas& get(const Library& lib, const std::string& name)
{
    auto it = lib.find(name);
    if (it == lib.end())
        throw std::runtime_error("contact sheet: no image " + name);
    return *it->second;
}

// What a 16-bit screen keeps of each pixel.
void truncate565(Canvas& c)
{
    for (Rgba& p : c.px) {
        // Rounds to 8 bits, then drops the low bits to leave 5, 6 and 5. Channels are expected
        // within 0..1.
        int r = int(p.r * 255 + 0.5) >> 3, g = int(p.g * 255 + 0.5) >> 2, b = int(p.b * 255 + 0.5) >> 3;
        // Copies the top bits into the freed low ones so that the range still reaches both ends:
        // 31 becomes 248 | 7 = 255, and 0 stays 0. An input of 0.5 becomes 128, then 16, then 132.
        p.r = ((r << 3) | (r >> 2)) / 255.0;
        p.g = ((g << 2) | (g >> 4)) / 255.0;
        p.b = ((b << 3) | (b >> 2)) / 255.0;
    }
}

void background(Canvas& s, const Library& lib, int offset)
{
    // Opaque black underneath keeps every screen pixel opaque whatever is blended on it later.
    s.Clear(rgb(0x000000));
    s.Draw(get(lib, "background"), 0, offset);
    // The second copy sits 240 rows higher, giving a vertical wrap: offset 100 puts the copies at
    // rows 100 and -140.
    s.Draw(get(lib, "background"), 0, offset - 240);
}

// The string arguments are library names. Each rulespark is drawn before the ball that shares its
// position, so the ball lies on top.
void furniture(Canvas& s, const Library& lib, const char* ballA, const char* piece, const char* ballB,
               const char* stack)
{
    s.Draw(get(lib, "playzone"), 112, 32);
    s.Draw(get(lib, "score"), 224, 32);
    s.Draw(get(lib, "time"), 32, 32);
    s.Draw(get(lib, "rulespark"), 32, 72);
    s.Draw(get(lib, ballA), 32, 72);
    s.Draw(get(lib, piece), 32, 104);
    s.Draw(get(lib, "rulespark"), 32, 144);
    s.Draw(get(lib, ballB), 32, 144);
    s.Draw(get(lib, stack), 32, 176);
    s.Draw(get(lib, "next"), 232, 80);
}

// tx and ty count 8-pixel tiles in the pieces sheet, while col and row count cells of the well
// from its top left. Tile (5, 1) is read from pixel (40, 8).
void cell(Canvas& s, const Canvas& pieces, int tx, int ty, int col, int row)
{
    s.DrawPart(pieces, 8 * tx, 8 * ty, 8, 8, WELL_X + 8 * col, WELL_Y + 8 * row);
}

// A settled stack with every colour, some grey, and one full row flashing.
void well(Canvas& s, const Canvas& pieces, bool greyed)
{
    // A digit is the tile column in the pieces sheet, a dot is an empty cell, and a star stands
    // for a whole flashing row.
    static const char* const rows[8] = {
        "..........",
        ".....3....",
        "....33..0.",
        "1..6642.00",
        "11.6542255",
        "*",
        "413.265014",
        "2236.51136",
    };
    // The fixed seed makes the flashing row come out the same on every run.
    Rng rng(5);
    for (int r = 0; r < 8; r++) {
        // The eight strings fill well rows 12 to 19.
        int row = 12 + r;
        for (int col = 0; col < 10; col++) {
            // This test has to come before rows[r][col] is read, because the star string is only
            // one character long.
            if (rows[r][0] == '*') {
                // Column 0 has a fixed tile and uses no random numbers; the other columns draw tx
                // first, then ty. Changing that order or number of draws changes the picture.
                int tx = (col == 0) ? 0 : rng.Below(7), ty = (col == 0) ? 0 : rng.Below(2);
                cell(s, pieces, greyed ? 0 : tx, greyed ? 1 : ty, col, row);
                continue;
            }
            char ch = rows[r][col];
            if (ch == '.')
                continue;
            // Greyed cells all use tile (0, 1), which is also the tile that digit 0 selects.
            cell(s, pieces, greyed ? 0 : ch - '0', 1, col, row);
        }
    }
}

// sx and sy are lengths in tiles. The horizontal pair shares px at rows 32 and 200, and the
// vertical pair shares py at columns 112 and 200.
void paddles(Canvas& s, const Canvas& pieces, int px, int py, int sx, int sy)
{
    for (int i = 0; i < sx; i++) {
        // Picks first, middle and last tiles: a length of 4 reads source columns 8, 16, 16, 24.
        // The last tile is tested first, so a length of 1 gets that end piece.
        int part = i == sx - 1 ? 24 : i > 0 ? 16 : 8;
        s.DrawPart(pieces, part, 24, 8, 8, px + 8 * i, 32);
        s.DrawPart(pieces, part, 24, 8, 8, px + 8 * i, 200);
    }
    for (int i = 0; i < sy; i++) {
        int part = i == sy - 1 ? 32 : i > 0 ? 24 : 16;
        s.DrawPart(pieces, 56, part, 8, 8, 112, py + 8 * i);
        s.DrawPart(pieces, 56, part, 8, 8, 200, py + 8 * i);
    }
}

Canvas play_screen(const Library& lib, bool xmas)
{
    const Canvas& pieces = get(lib, xmas ? "pieces-xmas" : "pieces");
    const Canvas& font = get(lib, "text");
    Canvas s(SCREEN_W, SCREEN_H);
    background(s, lib, 100);
    furniture(s, lib, "ball-bounce", "tetrad-rotate", "ball-bounce", "stack-break");
    // Falling S piece of colour 5, then the preview of a T piece.
    const int falling[4][2] = {{4, 5}, {5, 5}, {3, 6}, {4, 6}};
    // Falling cells come from tile row 0, whereas the settled ones in well() come from row 1.
    for (const auto& b : falling)
        cell(s, pieces, 5, 0, b[0], b[1]);
    const int preview[4][2] = {{3, 0}, {4, 0}, {5, 0}, {4, 1}};
    // The offsets start at column 3, so the leftmost preview tile lands at x = 214 + 24 = 238.
    for (const auto& b : preview)
        s.DrawPart(pieces, 0, 0, 8, 8, 214 + 8 * b[0], 88 + 8 * b[1]);
    well(s, pieces, false);
    paddles(s, pieces, 136, 96, 4, 4);
    s.DrawPart(pieces, 0, 24, 8, 8, 163, 121);
    draw_text(s, font, 32, 40, "01:23.45");
    draw_text(s, font, 144, 176, "+2000");
    draw_text(s, font, 8, 8, "Ball breaks stack!");
    draw_text(s, font, 232, 40, "00012345");
    return s;
}

Canvas title_screen(const Library& lib)
{
    Canvas s(SCREEN_W, SCREEN_H);
    background(s, lib, 0);
    s.Draw(get(lib, "klob"), 83, 32);
    draw_menu(s, get(lib, "text"), get(lib, "textbox"), 72, 88,
              {{"Start Game!", 0},
               {"Rules/Difficulty...", 0},
               {"Controls...", 0},
               {"Game Mode  = Marathon", 0},
               {"Time Limit = 05:00", 192},
               {"Graphics/Sound...", 0},
               {"Quit", 0}},
              1, true);
    return s;
}

Canvas gameover_screen(const Library& lib, const char* picture, const char* clock)
{
    const Canvas& pieces = get(lib, "pieces");
    const Canvas& font = get(lib, "text");
    Canvas s(SCREEN_W, SCREEN_H);
    background(s, lib, 180);
    furniture(s, lib, "ball-join", "tetrad-join", "ball-die", "stack-linebreak");
    well(s, pieces, true);
    draw_text(s, font, 232, 40, "00012345");
    // Drawn after the greyed stack so that the picture covers it.
    s.Draw(get(lib, picture), 80, 48);
    draw_text(s, font, 32, 40, clock);
    return s;
}

Canvas rules_screen(const Library& lib)
{
    Canvas s(SCREEN_W, SCREEN_H);
    background(s, lib, 60);
    // The labels are padded so that each equals sign falls in the same character column, 24
    // counting from 0. Keep that padding when editing the text.
    std::vector<MenuLine> lines = {
        {"Difficulty Level        = Normal", 0}, {"Pong Paddle Placement   = All", 192},
        {"Pong Paddle Size        = Normal", 192}, {"Tetris Pieces Speed Up  = YES", 192},
        {"Pong Ball Speeds Up     = YES", 192}, {"Begin with Random Rules = NO", 192},
        {"New Rules Every         = 30 Seconds", 192}, {"Speed                   = Normal", 192},
        {"Begin with Stack Junk   = None", 192}, {"Allowed Ball+Tetrad Reactions...  ", 0},
        {"Allowed Ball+Stack  Reactions...  ", 0}, {"Back to Main Menu", 0}};
    draw_menu(s, get(lib, "text"), get(lib, "textbox"), 24, 24, lines, 10, true);
    return s;
}

Canvas highscore_screen(const Library& lib)
{
    Canvas s(SCREEN_W, SCREEN_H);
    background(s, lib, 140);
    draw_text(s, get(lib, "text"), 100, 12,
              "  High Scores\n Marathon Mode\n\n00051200  ALICE\n00034800  BOB\n00012345  _\n"
              "00009900  CAROL\n00004000  DAVE\n00002000  EVE\n00001000  FRANK\n00000500  GRACE\n"
              "00000100  HEIDI\n00000000  IVAN\n");
    draw_menu(s, get(lib, "text"), get(lib, "textbox"), 96, 96,
              {{"  HIGH SCORE!", 0}, {"Enter your name", 0}, {"     KLO_", 96}}, 3, true);
    return s;
}

// Owns its image, so composed screens live on after the function that drew them. The scale applies
// to the image and not to the label.
struct Item {
    std::string label;
    Canvas image;
    int scale;
};

// Dark checkerboard, so transparent parts show as such.
void checker(Canvas& c, int x, int y, int w, int h)
{
    // Squares are counted from the rectangle's own corner, so each one starts with the same darker
    // square.
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            c.Set(x + i, y + j, ((i / 8 + j / 8) & 1) ? rgb(0x2a2a34) : rgb(0x22222a));
}

}  // namespace

// Works in three passes: collect the items, place them in rows, then paint them. Layout comes
// before the sheet is created because the sheet's height depends on it. The media must contain
// every image named here and in the screen functions, or get() throws.
Canvas make_contact(const std::vector<NamedImage>& media)
{
    Library lib;
    // If two images share a name, the later one replaces the earlier in the library.
    for (const NamedImage& m : media)
        lib[m.name] = &m.image;

    std::vector<Item> items;
    auto screen = [&](const char* label, Canvas s) {
        // Only composed screens are reduced to 16-bit colour; the separate images below are shown
        // with their full values.
        truncate565(s);
        items.push_back(Item{label, std::move(s), 2});
    };
    screen("play screen (16 bpp)", play_screen(lib, false));
    screen("title screen", title_screen(lib));
    screen("game over", gameover_screen(lib, "gameover", "03:07.88"));
    screen("rules menu", rules_screen(lib));
    screen("high-score entry", highscore_screen(lib));
    screen("holiday look", play_screen(lib, true));
    items.push_back(Item{"pieces.png x4", get(lib, "pieces"), 4});
    items.push_back(Item{"pieces-xmas.png x4", get(lib, "pieces-xmas"), 4});
    items.push_back(Item{"textbox.png x4", get(lib, "textbox"), 4});
    items.push_back(Item{"icon.png x3", get(lib, "icon"), 3});
    items.push_back(Item{"text.png x2", get(lib, "text"), 2});
    for (const char* name :
         {"klob", "gameover", "youlose", "timeup", "score", "time", "next", "rulespark", "playzone"})
        items.push_back(Item{std::string(name) + ".png x2", get(lib, name), 2});
    {
        const Canvas& bg = get(lib, "background");
        // Stacking two copies shows the seam where the background wraps.
        Canvas twice(bg.w, bg.h * 2);
        twice.Draw(bg, 0, 0);
        twice.Draw(bg, 0, bg.h);
        items.push_back(Item{"background.png, two copies", std::move(twice), 1});
    }
    // Comparing find() with 0 accepts the text only as a prefix; matches keep the order of media.
    for (const NamedImage& m : media)
        if (m.name.find("ball-") == 0 || m.name.find("tetrad-") == 0 || m.name.find("stack-") == 0)
            items.push_back(Item{m.name + " x2", m.image, 2});

    // Flow layout.
    const int W = 2016, margin = 12, labelH = 18;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = margin, y = margin, rowH = 0;
    for (const Item& it : items) {
        int iw = it.image.w * it.scale, ih = it.image.h * it.scale + labelH;
        // Allows 8 pixels per label character, so a long name over a narrow image does not run
        // into the next item.
        int need = std::max(iw, int(it.label.size()) * 8);
        // Wraps only when the row already holds something. An item wider than the sheet therefore
        // stays at the left margin instead of adding an empty gap above itself.
        if (x + need > W - margin && x > margin) {
            x = margin;
            y += rowH + margin;
            rowH = 0;
        }
        places.push_back(Place{x, y});
        // Items are 24 pixels apart: one that needs 640 at x = 12 puts the next at 676.
        x += need + margin * 2;
        rowH = std::max(rowH, ih);
    }
    // The last row was never added to y by a wrap, so its height is added here.
    Canvas sheet(W, y + rowH + margin);
    sheet.Clear(rgb(0x14141a));
    const Canvas& font = get(lib, "text");
    for (size_t i = 0; i < items.size(); i++) {
        const Item& it = items[i];
        Place p = places[i];
        draw_text(sheet, font, p.x, p.y, it.label);
        // The checkerboard goes down before the image so that it shows through transparent pixels.
        checker(sheet, p.x, p.y + labelH, it.image.w * it.scale, it.image.h * it.scale);
        sheet.DrawScaled(it.image, p.x, p.y + labelH, it.scale);
    }
    return sheet;
}
