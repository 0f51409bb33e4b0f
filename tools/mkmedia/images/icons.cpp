// The rule icons: what the ball does (top row of a rule panel) and what
// happens to the piece or the stack (bottom row). Each is 72x32 with a
// transparent ground, drawn over the rule panel.
#include <cmath>
#include <vector>

#include "images.h"

namespace {

// As wide as the rule panel and half its height, so two icons fill one panel. The coordinates
// below are written for this size and do not scale with it.
const int IW = 72, IH = 32;

struct Pt {
    double x, y;
};

const Rgba arrowFill = rgb(0xfff2a8);
const Rgba arrowEdge = rgb(0x120a02, 0.9);
const Rgba ghostLine = rgb(0x9cc4ff, 0.85);

// Cuts a tile from the block sheet by colour column and look: colour 4 settled is read from (32,
// 8). Colour 0 is the grey wall block. The tile is cropped first because it is drawn with an
// alpha.
void block(Canvas& c, const Canvas& pieces, int colour, bool settled, int x, int y, double alpha = 1)
{
    Canvas tile = pieces.Crop(8 * colour, settled ? 8 : 0, 8, 8);
    c.Draw(tile, x, y, alpha);
}

// x and y are the top left corner of the 8x8 tile, not the ball's centre.
void ball(Canvas& c, const Canvas& pieces, int x, int y, double alpha = 1)
{
    c.Draw(pieces.Crop(0, 24, 8, 8), x, y, alpha);
}

// Dashed outline of a cell that is not really there.
void ghost(Canvas& c, int x, int y)
{
    for (int i = 0; i < 8; i++) {
        // Skips offsets 2 and 5, leaving dashes at 0-1, 3-4 and 6-7, the same seen from either
        // end.
        if (i % 3 == 2)
            continue;   // gap between dashes
        c.Over(x + i, y, ghostLine);
        c.Over(x + i, y + 7, ghostLine);
        // The corners were already drawn by the horizontal dashes; blending them twice would make
        // them stronger than the rest.
        if (i > 0 && i < 7) {
            c.Over(x, y + i, ghostLine);
            c.Over(x + 7, y + i, ghostLine);
        }
    }
    c.Fill(x + 1, y + 1, 6, 6, rgb(0x6080c0, 0.12));
}

// Polyline with an arrowhead at its end, outlined dark.
void arrow(Canvas& c, const std::vector<Pt>& pts, double width = 2.0, bool dashed = false)
{
    // Needs at least two points, because the last two give the head's direction. The dark edges go
    // down before the bright parts, and the bright shaft comes last so that it covers the head's
    // outline where the two meet.
    c.Vector([&](cairo_t* cr) {
        Pt a = pts[pts.size() - 2], b = pts.back();
        double ang = std::atan2(b.y - a.y, b.x - a.x);
        double hl = 5.5, hw = 4.0;
        // The shaft stops here, 5.5 pixels before the tip, so that its blunt end does not stick
        // out past the point.
        Pt base{b.x - hl * std::cos(ang), b.y - hl * std::sin(ang)};
        // Built as a function because cairo_stroke clears the path and the shaft is stroked twice.
        auto path = [&]() {
            cairo_move_to(cr, pts[0].x, pts[0].y);
            // Leaves out the final point, which is replaced by the head's base. With two points,
            // (17, 16) to (32, 16), the loop does nothing and the shaft runs straight to x = 26.5.
            for (size_t i = 1; i + 1 < pts.size(); i++)
                cairo_line_to(cr, pts[i].x, pts[i].y);
            cairo_line_to(cr, base.x, base.y);
        };
        auto head = [&]() {
            cairo_move_to(cr, b.x, b.y);
            // The two rear corners lie at right angles to the direction, 4 pixels to either side.
            // For an arrow pointing right they are straight above and below the base.
            cairo_line_to(cr, base.x + hw * std::sin(ang), base.y - hw * std::cos(ang));
            cairo_line_to(cr, base.x - hw * std::sin(ang), base.y + hw * std::cos(ang));
            cairo_close_path(cr);
        };
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Round caps lengthen a dash by half the line width at both ends, so at width 2 a dash
        // covers 5 of the 5.5 pixels in the pattern, and the wider dark pass closes the gaps.
        double dash[2] = {3.0, 2.5};
        if (dashed)
            cairo_set_dash(cr, dash, 2, 0);
        path();
        // Two pixels wider than the bright shaft, which leaves a dark border of one pixel on both
        // sides.
        cairo_set_line_width(cr, width + 2);
        cairo_rgba(cr, arrowEdge);
        cairo_stroke(cr);
        // The head must have a solid outline even when the shaft is dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
        head();
        cairo_set_line_width(cr, 2);
        // Half of this stroke falls inside the head and is covered by the fill, for which the path
        // is kept.
        cairo_stroke_preserve(cr);
        cairo_rgba(cr, arrowFill);
        cairo_fill(cr);
        // Same pattern and offset as in the dark pass, so the bright dashes land on the dark ones.
        if (dashed)
            cairo_set_dash(cr, dash, 2, 0);
        path();
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    });
}

// Circular arrow around (cx, cy).
void turn_arrow(Canvas& c, double cx, double cy, double r, double from, double to)
{
    std::vector<Pt> pts;
    // Angles are in radians, and as y points down a rising angle turns clockwise on screen. The 24
    // short segments look like a curve, and the last one points the arrowhead nearly along the
    // circle.
    for (int i = 0; i <= 24; i++) {
        double a = from + (to - from) * i / 24.0;
        pts.push_back(Pt{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    arrow(c, pts);
}

void red_cross(Canvas& c, double cx, double cy, double s)
{
    c.Vector([&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Both strokes of the cross are drawn dark and wide first, then red. Finishing one
        // diagonal at a time would let the second one's dark border cut through the first one's
        // red.
        for (int pass = 0; pass < 2; pass++) {
            cairo_move_to(cr, cx - s, cy - s);
            cairo_line_to(cr, cx + s, cy + s);
            cairo_move_to(cr, cx + s, cy - s);
            cairo_line_to(cr, cx - s, cy + s);
            cairo_set_line_width(cr, pass ? 2.6 : 5.0);
            cairo_rgba(cr, pass ? rgb(0xff3a2a) : rgb(0x1a0000, 0.9));
            cairo_stroke(cr);
        }
    });
}

void plus_sign(Canvas& c, int cx, int cy)
{
    // The dark bars come first and are one pixel larger on all sides than the green ones, 9x5
    // under 7x3.
    c.Fill(cx - 4, cy - 2, 9, 5, rgb(0x02140a, 0.9));
    c.Fill(cx - 2, cy - 4, 5, 9, rgb(0x02140a, 0.9));
    c.Fill(cx - 3, cy - 1, 7, 3, rgb(0x6cff7c));
    c.Fill(cx - 1, cy - 3, 3, 7, rgb(0x6cff7c));
}

// '#' is dark, 'W' is bone and any other character leaves the canvas as it is. skull() reads
// exactly 12 rows of 13 characters, so a change of size must be made there too.
const char* const skullArt[12] = {
    "...#######...",
    "..#WWWWWWW#..",
    ".#WWWWWWWWW#.",
    ".#WWWWWWWWW#.",
    ".#W##WWW##W#.",
    ".#W##WWW##W#.",
    ".#WWWW#WWWW#.",
    "..#WWW#WWW#..",
    "...#WWWWW#...",
    "...#W#W#W#...",
    "...#######...",
    ".............",
};

void skull(Canvas& c, int x, int y)
{
    for (int j = 0; j < 12; j++)
        for (int i = 0; i < 13; i++) {
            char ch = skullArt[j][i];
            // The bone darkens downwards with the row, from 0.1 of the way in row 1 to 0.9 in row
            // 9.
            if (ch == '#')
                c.Set(x + i, y + j, rgb(0x1a0406));
            else if (ch == 'W')
                c.Set(x + i, y + j, mix(rgb(0xffffff), rgb(0xd8c8c0), j / 10.0));
        }
}

void sparkle(Canvas& c, int x, int y, Rgba col)
{
    c.Over(x, y, col);
    // Four arms of two pixels, fading to 0.8 and then 0.4 of the centre's alpha.
    for (int d = 1; d <= 2; d++) {
        Rgba f = with_alpha(col, col.a * (d == 1 ? 0.8 : 0.4));
        c.Over(x + d, y, f);
        c.Over(x - d, y, f);
        c.Over(x, y + d, f);
        c.Over(x, y - d, f);
    }
}

// The grey block a ball turns into, outlined bright as new.
void new_block(Canvas& c, const Canvas& pieces, int x, int y)
{
    // The frame lies outside the 8x8 block, so the picture takes 10x10 pixels from (x - 1, y - 1).
    // Blocks drawn later in adjoining cells cover the frame on that side.
    c.Fill(x - 1, y - 1, 10, 1, rgb(0xffffff, 0.9));
    c.Fill(x - 1, y + 8, 10, 1, rgb(0xffffff, 0.9));
    c.Fill(x - 1, y, 1, 8, rgb(0xffffff, 0.9));
    c.Fill(x + 8, y, 1, 8, rgb(0xffffff, 0.9));
    block(c, pieces, 0, true, x, y);
    // The ball's round shape shows faintly in the block.
    c.Fill(x + 3, y + 2, 2, 4, rgb(0xffffff, 0.35));
    // Together the two bars form a 4x4 spot without its corners, centred in the block.
    c.Fill(x + 2, y + 3, 4, 2, rgb(0xffffff, 0.35));
}

// Crack across the block at (x, y) and shards around it.
void cracked(Canvas& c, int x, int y)
{
    // Offsets from the block's corner: the first nine run from top to bottom, the last three are
    // side branches.
    static const int crack[][2] = {{1, 0}, {2, 1}, {3, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 5}, {5, 6}, {6, 7},
                                   {2, 3}, {1, 4}, {4, 5}};
    for (const auto& p : crack)
        c.Set(x + p[0], y + p[1], rgb(0x050308));
    // Shards lie outside the block and reach 4 pixels to the left and above, so the caller must
    // leave that room.
    static const int shards[][2] = {{-3, -2}, {9, -3}, {10, 3}, {-4, 5}, {3, -4}, {8, 9}};
    for (const auto& s : shards) {
        c.Fill(x + s[0], y + s[1], 2, 2, rgb(0xfff0c0));
        // A dark pixel beside the lower right of the shard gives it a little depth.
        c.Over(x + s[0] + 2, y + s[1] + 1, rgb(0x301808, 0.8));
    }
}

// The T piece used by every piece icon: three on top, one below the middle.
const int tee[4][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
const int teeColour = 4;

// skip is an index into tee, not a column: 2 leaves out the right end of the top row and 3 the
// stem. The default of -1 matches no cell, so the whole piece is drawn.
void piece_at(Canvas& c, const Canvas& pieces, int x, int y, double alpha = 1, int skip = -1)
{
    for (int i = 0; i < 4; i++)
        if (i != skip)
            block(c, pieces, teeColour, false, x + 8 * tee[i][0], y + 8 * tee[i][1], alpha);
}

void piece_ghost(Canvas& c, int x, int y)
{
    for (const auto& p : tee)
        ghost(c, x + 8 * p[0], y + 8 * p[1]);
}

// A small stack: two rows, the top one ragged.
const int stackTop[7] = {1, 0, 1, 1, 0, 1, 1};
// Top row first, then the bottom row. Top colours in columns where stackTop is 0 are not used by
// stack_at.
const int stackColours[2][7] = {{3, 1, 5, 2, 6, 4, 1}, {6, 2, 4, 1, 3, 5, 2}};

void stack_at(Canvas& c, const Canvas& pieces, int x, int y, double alpha = 1, int brokenCol = -1)
{
    for (int col = 0; col < 7; col++) {
        // brokenCol removes a block from the top row only; the bottom row is drawn in full.
        if (stackTop[col] && col != brokenCol)
            block(c, pieces, stackColours[0][col], true, x + 8 * col, y, alpha);
        block(c, pieces, stackColours[1][col], true, x + 8 * col, y + 8, alpha);
    }
}

void stack_ghost(Canvas& c, int x, int y)
{
    for (int col = 0; col < 7; col++) {
        if (stackTop[col])
            ghost(c, x + 8 * col, y);
        ghost(c, x + 8 * col, y + 8);
    }
}

Canvas icon() { return Canvas(IW, IH); }

}  // namespace

// Each icon is drawn back to front on a canvas of its own, so the order of calls within a block
// decides what covers what. The names given to add become file names.
std::vector<NamedImage> make_rule_icons(const Canvas& pieces)
{
    std::vector<NamedImage> out;
    auto add = [&](const char* name, Canvas c) { out.push_back(NamedImage{name, std::move(c)}); };

    // Ball reactions, shown against a grey wall.
    {
        Canvas c = icon();
        block(c, pieces, 0, true, 52, 8);
        block(c, pieces, 0, true, 52, 16);
        arrow(c, {{8, 26}, {45, 16}, {10, 5}});
        // Covers the arrow's bend at (45, 16) and stops one pixel short of the wall at x = 52.
        ball(c, pieces, 43, 12);
        add("ball-bounce", std::move(c));
    }
    {
        Canvas c = icon();
        ghost(c, 34, 8);
        ghost(c, 34, 16);
        arrow(c, {{8, 16}, {54, 16}}, 2.0, true);
        // The faded ball marks the start and the solid one the end, beyond the ghost wall that the
        // arrow passes through.
        ball(c, pieces, 20, 12, 0.35);
        ball(c, pieces, 58, 12);
        add("ball-ignore", std::move(c));
    }
    {
        Canvas c = icon();
        ball(c, pieces, 6, 12);
        arrow(c, {{17, 16}, {32, 16}});
        new_block(c, pieces, 40, 12);
        // Three grey neighbours complete a 2x2 wall. They are drawn after the new block and cover
        // its frame on the right and below, leaving it bright along the top and left.
        block(c, pieces, 0, true, 48, 12);
        block(c, pieces, 0, true, 48, 20);
        block(c, pieces, 0, true, 40, 20);
        sparkle(c, 38, 9, rgb(0xffffff));
        plus_sign(c, 62, 8);
        add("ball-join", std::move(c));
    }
    {
        Canvas c = icon();
        block(c, pieces, 0, true, 52, 8);
        block(c, pieces, 0, true, 52, 16);
        arrow(c, {{4, 16}, {20, 16}});
        ball(c, pieces, 25, 12);
        // Cracked, and a skull for what happens next.
        static const int crack[][2] = {{28, 12}, {28, 13}, {29, 14}, {28, 15}, {29, 16}, {30, 17}, {29, 18}};
        for (const auto& p : crack)
            c.Set(p[0], p[1], rgb(0x1c0c04));
        // 13 pixels wide, it fits between the ball, which ends at x = 32, and the wall at x = 52.
        skull(c, 37, 10);
        add("ball-die", std::move(c));
    }

    // Piece reactions, on a T piece.
    {
        Canvas c = icon();
        piece_ghost(c, 10, 8);
        // Two cells to the right of the ghost, and drawn second so that it hides the ghost where
        // they overlap.
        piece_at(c, pieces, 26, 8);
        ball(c, pieces, 4, 12);
        arrow(c, {{52, 16}, {66, 16}});
        add("tetrad-move", std::move(c));
    }
    {
        Canvas c = icon();
        piece_ghost(c, 24, 8);
        arrow(c, {{6, 12}, {60, 12}}, 2.0, true);
        ball(c, pieces, 60, 8);
        add("tetrad-ignore", std::move(c));
    }
    {
        Canvas c = icon();
        ball(c, pieces, 4, 12);
        plus_sign(c, 20, 16);
        piece_at(c, pieces, 30, 8);
        // Adjoins the piece, which ends at x = 53. Its frame has to be drawn over the piece's last
        // column, so it comes second.
        new_block(c, pieces, 54, 8);
        sparkle(c, 63, 6, rgb(0xffffff));
        add("tetrad-join", std::move(c));
    }
    {
        Canvas c = icon();
        // Leaves out cell 2, at x = 24 + 16 = 40, so that the next line can draw it faded and
        // cracked in the same place.
        piece_at(c, pieces, 24, 8, 1.0, 2);
        block(c, pieces, teeColour, false, 40, 8, 0.55);
        cracked(c, 40, 8);
        arrow(c, {{66, 26}, {52, 18}});
        ball(c, pieces, 50, 16);
        add("tetrad-break", std::move(c));
    }
    {
        Canvas c = icon();
        piece_at(c, pieces, 12, 8, 0.55);
        red_cross(c, 24, 16, 8);
        skull(c, 46, 9);
        add("tetrad-die", std::move(c));
    }
    {
        Canvas c = icon();
        piece_at(c, pieces, 24, 9);
        // Three quarters of a turn clockwise, from the lower left over the top to the lower right.
        // Radius 13 around y = 16 keeps the line between rows 3 and 29.
        turn_arrow(c, 36, 16, 13, M_PI * 0.85, M_PI * 2.35);
        add("tetrad-rotate", std::move(c));
    }
    {
        Canvas c = icon();
        // A streak above each of the three top cells, growing from alpha 0.33 at row 3 to 0.69 at
        // row 9, just above the piece.
        for (int i = 0; i < 3; i++)
            for (int y = 3; y < 10; y++)
                c.Over(40 + 8 * i + 3, y, rgb(0x9cc4ff, 0.15 + 0.06 * y));
        piece_at(c, pieces, 40, 10);
        // The floor starts at row 26, directly under the stem, whose last row is 10 + 15 = 25.
        c.Fill(34, 26, 32, 1, rgb(0xc0d4ff));
        c.Fill(34, 27, 32, 1, rgb(0x203060));
        arrow(c, {{20, 4}, {20, 26}}, 3.0);
        add("tetrad-drop", std::move(c));
    }

    // Stack reactions, on a small two-row stack.
    {
        Canvas c = icon();
        stack_at(c, pieces, 8, 12, 1.0, 3);
        // Puts the block left out by stack_at back at half strength: column 3 is at x = 8 + 24 =
        // 32, where the crack goes too.
        block(c, pieces, stackColours[0][3], true, 8 + 24, 12, 0.5);
        cracked(c, 32, 12);
        ball(c, pieces, 32, 2);
        add("stack-break", std::move(c));
    }
    {
        Canvas c = icon();
        stack_ghost(c, 8, 12);
        arrow(c, {{36, 3}, {36, 27}}, 2.0, true);
        ball(c, pieces, 24, 18);
        add("stack-ignore", std::move(c));
    }
    {
        Canvas c = icon();
        stack_at(c, pieces, 8, 12);
        new_block(c, pieces, 16, 4);
        sparkle(c, 26, 3, rgb(0xffffff));
        plus_sign(c, 38, 6);
        ball(c, pieces, 52, 3);
        add("stack-join", std::move(c));
    }
    {
        Canvas c = icon();
        stack_at(c, pieces, 8, 12, 0.5);
        skull(c, 30, 2);
        // The crosses stand 21 pixels to either side of x = 36, the middle of the stack and of the
        // skull.
        red_cross(c, 15, 8, 4);
        red_cross(c, 57, 8, 4);
        add("stack-die", std::move(c));
    }
    {
        Canvas c = icon();
        stack_at(c, pieces, 8, 12);
        // Replaces the full bottom row with grey tiles in their falling look. The glow below has
        // to follow, since it lies over the whole row and a little beyond.
        for (int col = 0; col < 7; col++)
            block(c, pieces, 0, false, 8 + 8 * col, 20);
        c.Fill(6, 19, 60, 10, rgb(0xffffff, 0.35));
        sparkle(c, 12, 17, rgb(0xffffff));
        sparkle(c, 40, 28, rgb(0xffffff));
        sparkle(c, 62, 19, rgb(0xfff0a0));
        ball(c, pieces, 30, 3);
        add("stack-linebreak", std::move(c));
    }
    return out;
}
