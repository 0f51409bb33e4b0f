// The generator's image builders. Every builder is a pure function of its
// arguments, so the whole set comes out the same on every run.
#ifndef KLOB_MKIMAGES_IMAGES_H
#define KLOB_MKIMAGES_IMAGES_H

#include <string>
#include <vector>

#include "art.h"
#include "psf.h"

// Play-field geometry shared with the game.
enum {
    SCREEN_W = 320,
    SCREEN_H = 240,
    WELL_X = 120,
    WELL_Y = 40,
};

// Block sheets: falling tiles in row 0, settled tiles in row 1, ball and
// paddle parts at the positions the drawing code reads.
Canvas make_pieces(bool xmas);
// Colour of the piece colours 0..6 (falling look), for pictures drawn from blocks.
Rgba piece_colour(int colour);

// Font sheet: 32 glyphs a row, three rows a band, bands at y 0, 96, 192.
Canvas make_font_sheet(const ConsoleFont& font);
enum { BAND_NORMAL = 0, BAND_MARKED = 96, BAND_DISABLED = 192 };
// Draws text from the font sheet exactly as the game's label does.
void draw_text(Canvas& screen, const Canvas& font, int x, int y, const std::string& s, int band = 0);

// Framed panels.
struct PanelStyle {
    double radius = 7;
    double bevel = 2;
    bool openLeft = false;   // no rim on the left: text may start at the edge
    Rgba fill, rim, light, dark, inner;
};
PanelStyle menu_style();
Canvas make_panel(int w, int h, const PanelStyle& style);

// Menu frame tiles and cursor.
Canvas make_textbox();
struct MenuLine {
    std::string text;
    int state;
};
// Draws a menu exactly as the game's menu widget does.
void draw_menu(Canvas& screen, const Canvas& font, const Canvas& box, int x, int y,
               const std::vector<MenuLine>& lines, int choice, bool active);

// Screen furniture.
Canvas make_background();
Canvas make_playzone();
Canvas make_score_panel();
Canvas make_time_panel();
Canvas make_next_panel(const Canvas& font);
Canvas make_rule_panel();
Canvas make_window_icon(const Canvas& pieces);
// The window icon enlarged by the largest whole factor that fits a square
// of size pixels, centred: the browser page's app icon.
Canvas make_app_icon(const Canvas& icon, int size);

// Rule icons, by file name without extension.
struct NamedImage {
    std::string name;
    Canvas image;
};
std::vector<NamedImage> make_rule_icons(const Canvas& pieces);

// Pictures.
Canvas make_title(const Canvas& pieces);
Canvas make_end_picture(const ConsoleFont& big, const char* first, const char* second, int style);

// The contact sheet of the whole look.
Canvas make_contact(const std::vector<NamedImage>& media);

#endif
