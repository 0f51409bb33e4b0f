/*
 * Checks the Menu class from construction through editing to drawn pixels. Each MenuTest case
 * first gets a media directory with two generated sheets whose cells carry numbers, so a drawn
 * region can be traced back to the exact cell it was copied from. The earlier tests build a Menu
 * and compare its joined text, the box size in columns and breaks, the choice states and the
 * cursor, including failed allocations through the shared menu_alloc pointer. The later ones draw
 * onto the test screen and compare regions and pixel counts. Choices are numbered from 1, and 0
 * means no choice is current.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "harness.h"
#include "sheet_fixture.h"
#include "text/text.h"

namespace {

// Font fixture as for labels: the 8x16 cell in glyph row r (0..14) and
// column c is cell first + 32 * r + c, so band b starts at row b / 16.
void write_font(int first = 0)
{
    // 256 x 240 pixels hold 32 columns of 8 and 15 rows of 16, so the cells run from first to
    // first + 479.
    FixtureSheet font(256, 240);
    font.Grid(0, 0, 8, 16, 32, 15, first);
    ASSERT_TRUE(font.Save("media/text.png"));
}

// Frame fixture: the nine 16x16 tiles are cells first + 3 * row + column,
// the 16x8 cursor at (0, 48) is cell first + 9.
const int BOX = 600;
// The font cells of a default sheet end at 479, so numbers from 600 up cannot be mistaken for a
// glyph.
const int CURSOR = BOX + 9;

void write_box(int first = BOX)
{
    FixtureSheet box(48, 56);
    box.Grid(0, 0, 16, 16, 3, 3, first);
    box.Fill(0, 48, 16, 8, first + 9);
    ASSERT_TRUE(box.Save("media/textbox.png"));
}

// The band is a pixel offset into the sheet, hence the division by 16 to get rows. 'A' is 65,
// which gives row 1 and column 65 & 31 = 1, so in band 0 it is cell 33.
int glyph_cell(unsigned char v, int band, int first = 0)
{
    int row = v < 64 ? 0 : v < 96 ? 1 : 2;
    return first + (band / 16 + row) * 32 + (v & 31);
}

// A menu of one choice per label, all of the given state.
void fill(Menu& m, const std::vector<std::string>& labels, int state = MENU_NORMAL)
{
    for (const std::string& l : labels)
        m.AddChoice(l.c_str(), state);
}

class MenuTest : public testing::Test {
protected:
    // The directory has to be chosen before the sheets are saved into it, and both sheets must
    // exist before a test constructs its Menu, because the constructor already looks for them.
    void SetUp() override
    {
        use_own_media_dir();
        write_font();
        write_box();
    }
};

// Has the signature of malloc, so it can take its place in menu_alloc.
void* no_memory(size_t)
{
    return nullptr;
}

// Puts the real allocator back whatever the test does.
struct FailingAlloc {
    // The pointer is shared by all menus, so tests keep this object in an inner block and build
    // their menus before it.
    FailingAlloc() { menu_alloc = no_memory; }
    ~FailingAlloc() { menu_alloc = malloc; }
};

}  // namespace

TEST_F(MenuTest, StartsEmptyAndInactive)
{
    Menu m;
    EXPECT_STREQ(m.text, "");
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    EXPECT_EQ(m.columns, 0);
    EXPECT_EQ(m.breaks, 0);
    EXPECT_EQ(m.NumChoices(), 0);
    EXPECT_EQ(m.GetChoice(), 0);
    EXPECT_FALSE(m.IsActive());
    EXPECT_NE(m.font, nullptr);
    EXPECT_NE(m.box, nullptr);
    // With no choices there is no line to land on, so both directions must report no move and
    // leave the choice at 0.
    EXPECT_FALSE(m.MoveCursor(1));
    EXPECT_FALSE(m.MoveCursor(2));
    EXPECT_EQ(m.GetChoice(), 0);
}

TEST_F(MenuTest, AddChoiceJoinsLinesAndPutsTheCursorOnTheFirst)
{
    Menu m;
    m.AddChoice("Start", MENU_NORMAL);
    EXPECT_EQ(m.GetChoice(), 1);
    m.AddChoice("Options", MENU_MARKED);
    m.AddChoice("Quit", MENU_MARKED);   // stored as given, even a second mark
    EXPECT_STREQ(m.text, "Start\nOptions\nQuit");
    EXPECT_EQ(m.NumChoices(), 3);
    EXPECT_EQ(m.GetChoice(), 1);
    EXPECT_EQ(m.GetState(1), MENU_NORMAL);
    EXPECT_EQ(m.GetState(2), MENU_MARKED);
    EXPECT_EQ(m.GetState(3), MENU_MARKED);
    EXPECT_EQ(m.breaks, 2);
    // The longest line is "Options" with 7 characters, and (7 - 1) / 2 = 3.
    EXPECT_EQ(m.columns, 3);
}

// Columns are (longest - 1) / 2 in whole numbers, and 0 for empty text; breaks are the newlines in
// the joined text. 21 characters give 10, 11 give 5 and 10 give 4. The frame adds two tiles, so 10
// characters get 6 tiles or 96 pixels, which leaves exactly 80 for the text after 8 on either
// side. Empty labels still get their separator, as the last case shows with 2 breaks.
TEST_F(MenuTest, CalcAreaWidths)
{
    struct Case {
        std::vector<std::string> lines;
        int columns, breaks;
    } cases[] = {
        {{std::string(21, 'x'), "a", "b", "c", "d", "e", "f"}, 10, 6},
        {{std::string(10, 'x'), std::string(11, 'x')}, 5, 1},
        {{std::string(10, 'x'), std::string(9, 'x')}, 4, 1},
        {{"x"}, 0, 0},
        {{"xx"}, 0, 0},
        {{"xxx"}, 1, 0},
        {{""}, 0, 0},
        {{"", "", "xxxxx"}, 2, 2},
    };
    for (const Case& c : cases) {
        Menu m;
        fill(m, c.lines);
        SCOPED_TRACE(m.text);
        EXPECT_EQ(m.columns, c.columns);
        EXPECT_EQ(m.breaks, c.breaks);
    }

    // A label holding a newline counts as two lines of the box.
    Menu m;
    m.AddChoice("abcdefg\nab", MENU_NORMAL);
    EXPECT_EQ(m.breaks, 1);
    // The longer part has 7 characters, giving 3; counting the label as a single line of 10 would
    // give 4.
    EXPECT_EQ(m.columns, 3);
}

// Direction 1 goes up and 2 goes down; other values are refused without moving.
TEST_F(MenuTest, MoveCursorWrapsAndSkipsDisabledChoices)
{
    struct Case {
        int from, direction, to;
        bool moved;
    } cases[] = {
        {4, 2, 6, true},    // over the disabled 5
        {6, 1, 4, true},
        {7, 2, 1, true},    // wraps at the bottom
        {1, 1, 7, true},    // and at the top
        {3, 2, 4, true},
        {2, 1, 1, true},
        {4, 3, 4, false},   // not a direction
        {4, 0, 4, false},
    };
    for (const Case& c : cases) {
        Menu m;
        fill(m, {"1", "2", "3", "4", "5", "6", "7"});
        m.SetState(5, MENU_DISABLED);
        m.SetChoice(c.from);
        SCOPED_TRACE(std::to_string(c.from) + " direction " + std::to_string(c.direction));
        EXPECT_EQ(m.MoveCursor(c.direction), c.moved);
        EXPECT_EQ(m.GetChoice(), c.to);
    }

    // Disabled choices at the wrap are skipped as well; marked ones are not.
    Menu m;
    fill(m, {"1", "2", "3", "4", "5"});
    m.SetState(1, MENU_DISABLED);
    m.SetState(5, MENU_DISABLED);
    m.SetState(4, MENU_MARKED);
    // Going up from 2 passes the disabled 1, wraps to the disabled 5 and stops at 4. Going down
    // from there passes 5 and 1 and returns to 2.
    m.SetChoice(2);
    EXPECT_TRUE(m.MoveCursor(1));
    EXPECT_EQ(m.GetChoice(), 4);
    EXPECT_TRUE(m.MoveCursor(2));
    EXPECT_EQ(m.GetChoice(), 2);
}

// The search has to end after one round. Coming back to the starting line counts as no move,
// whether that line is selectable or not.
TEST_F(MenuTest, MoveCursorStaysWhenEveryOtherChoiceIsDisabled)
{
    Menu m;
    fill(m, {"1", "2", "3", "4"}, MENU_DISABLED);
    m.SetState(3, MENU_NORMAL);
    m.SetChoice(3);
    EXPECT_FALSE(m.MoveCursor(1));
    EXPECT_EQ(m.GetChoice(), 3);
    EXPECT_FALSE(m.MoveCursor(2));
    EXPECT_EQ(m.GetChoice(), 3);
    EXPECT_FALSE(m.MoveCursor(3));
    EXPECT_EQ(m.GetChoice(), 3);

    // Nothing selectable at all: the cursor does not move either.
    m.SetState(3, MENU_DISABLED);
    EXPECT_FALSE(m.MoveCursor(1));
    EXPECT_FALSE(m.MoveCursor(2));
    EXPECT_EQ(m.GetChoice(), 3);
}

TEST_F(MenuTest, SetStateKeepsOneMark)
{
    Menu m;
    fill(m, {"1", "2", "3", "4"});
    m.SetState(3, MENU_MARKED);
    m.SetState(4, MENU_DISABLED);
    // Marking 2 turns the old mark on 3 back to normal, while the disabled 4 is untouched.
    EXPECT_TRUE(m.SetState(2, MENU_MARKED));
    EXPECT_EQ(m.GetState(2), MENU_MARKED);
    EXPECT_EQ(m.GetState(3), MENU_NORMAL);
    EXPECT_EQ(m.GetState(4), MENU_DISABLED);

    // Other states leave the mark alone.
    EXPECT_TRUE(m.SetState(1, MENU_DISABLED));
    EXPECT_EQ(m.GetState(2), MENU_MARKED);

    // The range is tested before the old mark is cleared, so both an ordinary state and a mark are
    // tried just below and just above the four choices.
    for (int n : {0, -1, 5}) {
        EXPECT_FALSE(m.SetState(n, MENU_NORMAL)) << n;
        EXPECT_FALSE(m.SetState(n, MENU_MARKED)) << n;
    }
    EXPECT_EQ(m.GetState(1), MENU_DISABLED);
    EXPECT_EQ(m.GetState(2), MENU_MARKED) << "a rejected mark clears nothing";
    EXPECT_EQ(m.GetState(3), MENU_NORMAL);
    EXPECT_EQ(m.GetState(4), MENU_DISABLED);
}

TEST_F(MenuTest, GetStateOutOfRangeIsDisabled)
{
    Menu m;
    EXPECT_EQ(m.GetState(1), MENU_DISABLED);
    fill(m, {"1", "2", "3"});
    for (int n : {0, -1, 4, 1000})
        EXPECT_EQ(m.GetState(n), MENU_DISABLED) << n;
    EXPECT_EQ(m.GetState(3), MENU_NORMAL);
}

// The other lines, the cursor and the states must survive, while the width is measured again: the
// 17 characters of the second case give (17 - 1) / 2 = 8. Replacing the last label by an empty one
// keeps the newline before it, so there are still 2 breaks.
TEST_F(MenuTest, ModChoiceReplacesExactlyOneLine)
{
    struct Case {
        unsigned int n;
        const char* label;
        const char* text;
        int columns;
    } cases[] = {
        {1, "X", "X\nbeta\ngamma", 2},
        {2, "a much longer one", "alpha\na much longer one\ngamma", 8},
        {3, "", "alpha\nbeta\n", 2},
        {3, "zeta", "alpha\nbeta\nzeta", 2},
    };
    for (const Case& c : cases) {
        Menu m;
        fill(m, {"alpha", "beta", "gamma"});
        m.SetState(2, MENU_MARKED);
        m.SetChoice(3);
        SCOPED_TRACE(c.n);
        EXPECT_TRUE(m.ModChoice(c.label, c.n));
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ(m.columns, c.columns);
        EXPECT_EQ(m.breaks, 2);
        EXPECT_EQ(m.GetChoice(), 3) << "the cursor stays";
        EXPECT_EQ(m.GetState(2), MENU_MARKED);
        EXPECT_EQ(m.NumChoices(), 3);
    }
}

TEST_F(MenuTest, ModChoiceOutOfRangeChangesNothing)
{
    Menu m;
    EXPECT_FALSE(m.ModChoice("x", 1)) << "no choices yet";
    fill(m, {"alpha", "beta"});
    EXPECT_FALSE(m.ModChoice("x", 0));
    EXPECT_FALSE(m.ModChoice("x", 3));
    // The number is unsigned, so this is what a caller passing -1 would hand over.
    EXPECT_FALSE(m.ModChoice("x", 0xFFFFFFFFu));
    EXPECT_STREQ(m.text, "alpha\nbeta");
    EXPECT_EQ(m.columns, 2);
}

TEST_F(MenuTest, ModChoiceOfTheOnlyChoice)
{
    Menu m;
    m.AddChoice("AAA", MENU_MARKED);
    // With a single choice a successful replacement also puts the cursor on it, here from 0 to 1.
    // In a longer menu the cursor stays where it was.
    m.SetChoice(0);
    EXPECT_TRUE(m.ModChoice("BBBBBBB", 1));
    EXPECT_STREQ(m.text, "BBBBBBB");
    EXPECT_EQ(m.GetChoice(), 1);
    EXPECT_EQ(m.columns, 3);
    EXPECT_EQ(m.GetState(1), MENU_MARKED);
}

TEST_F(MenuTest, ModChoiceWithoutMemoryReportsAndChangesNothing)
{
    Menu m;
    fill(m, {"alpha", "beta", "gamma"});
    Menu one;
    one.AddChoice("solo", MENU_NORMAL);
    one.SetChoice(0);
    {
        StdoutCapture out;
        FailingAlloc fail;
        // The new text is built from "alpha\n", the label, "\ngamma" and a terminating zero, 25
        // bytes in one request. The single choice has no neighbours and needs only 13.
        EXPECT_FALSE(m.ModChoice("longer label", 2));      // 6 + 12 + 6 + 1 bytes
        EXPECT_FALSE(one.ModChoice("longer label", 1));    // 12 + 1
        EXPECT_EQ(out.Text(), "couldn't allocate 25!\ncouldn't allocate 13!\n");
    }
    EXPECT_STREQ(m.text, "alpha\nbeta\ngamma");
    EXPECT_EQ(m.columns, 2);
    EXPECT_STREQ(one.text, "solo");
    // The cursor moves to 1 only once the replacement has succeeded, so a failed one leaves it at
    // 0.
    EXPECT_EQ(one.GetChoice(), 0);

    // With memory back, the same call works.
    EXPECT_TRUE(m.ModChoice("longer label", 2));
    EXPECT_STREQ(m.text, "alpha\nlonger label\ngamma");
}

TEST_F(MenuTest, AddChoiceWithoutMemoryLeavesTheMenuAsItWas)
{
    Menu m;
    fill(m, {"alpha"});
    {
        StdoutCapture out;
        FailingAlloc fail;
        m.AddChoice("beta", MENU_NORMAL);
        EXPECT_NE(out.Text(), "");
    }
    EXPECT_STREQ(m.text, "alpha");
    EXPECT_EQ(m.NumChoices(), 1);
    m.AddChoice("beta", MENU_DISABLED);
    // The retried label is number 2, so the failed attempt left no state entry behind.
    EXPECT_EQ(m.GetState(2), MENU_DISABLED);
}

// ------------------------------------------------------------ drawing

namespace {

// Frame tile expected at screen pixel (px, py) of a box of the given size
// whose top-left corner is at (bx, by); -1 outside the box.
int frame_cell(int px, int py, int bx, int by, int columns, int breaks)
{
    // Division rounds toward zero, so a pixel just left of the box also gives tile 0; the
    // comparison with bx and by below is what rejects it.
    int i = (px - bx) / 16, j = (py - by) / 16;
    if (px < bx || py < by || i > columns + 1 || j > breaks + 1)
        return -1;
    // The first and last tiles use the sheet's outer columns, and those between repeat the middle
    // one. With 0 columns tile 1 is already the last, so the middle column does not appear.
    int col = i == 0 ? 0 : i == columns + 1 ? 2 : 1;
    int row = j == 0 ? 0 : j == breaks + 1 ? 2 : 1;
    return BOX + 3 * row + col;
}

}  // namespace

// 21 characters, 7 choices: a 12 x 8 tile frame at (x - 8, y - 8), with
// the glyphs over it and nothing around it.
TEST_F(MenuTest, FrameOfTwelveByEightTiles)
{
    std::vector<std::string> lines = {std::string(21, 'W'), "a", "bb", "c", "ddd", "e", "f"};
    Menu m;
    fill(m, lines);
    m.SetPos(60, 50);
    ASSERT_EQ(m.columns, 10);
    ASSERT_EQ(m.breaks, 6);
    SDL_Surface* screen = test_screen();
    m.Draw(screen);   // inactive: no cursor

    // The corner is (60 - 8, 50 - 8), and 12 and 8 tiles of 16 give 192 x 128. The loops go one
    // pixel beyond each side to catch anything drawn outside.
    const int bx = 52, by = 42, w = 192, h = 128;
    for (int py = by - 1; py <= by + h; py++) {
        for (int px = bx - 1; px <= bx + w; px++) {
            int line = (py - 50) / 16;
            bool glyph = py >= 50 && line < 7 && px >= 60 && px < 60 + 8 * (int)lines[line].size();
            if (glyph)
                continue;
            int want = frame_cell(px, py, bx, by, 10, 6);
            ASSERT_EQ(cell_at(screen, px, py), want) << "(" << px << "," << py << ")";
        }
    }
    EXPECT_TRUE(RegionIs(screen, 60, 50, 8, 16, glyph_cell('W', MENU_DISABLED)));
    EXPECT_TRUE(RegionIs(screen, 60 + 8 * 20, 50, 8, 16, glyph_cell('W', MENU_DISABLED)));
    // "ddd" is the fifth line, at y = 50 + 4 * 16 = 114, and its third glyph is at x = 60 + 2 * 8
    // = 76.
    EXPECT_TRUE(RegionIs(screen, 76, 114, 8, 16, glyph_cell('d', MENU_DISABLED)));
    EXPECT_EQ(drawn_pixels(screen), w * h);
}

TEST_F(MenuTest, LinesAreDrawnInTheBandOfTheirState)
{
    Menu m;
    m.AddChoice("Ab", MENU_NORMAL);
    m.AddChoice("Cd", MENU_MARKED);
    m.AddChoice("Ef", MENU_DISABLED);
    // Four choices make five drawn lines, so from here on line numbers and choice numbers no
    // longer agree.
    m.AddChoice("Gh\nIj", MENU_MARKED);   // the extra line keeps the last band
    m.SetPos(40, 40);
    SDL_Surface* screen = test_screen();

    const char* lines[] = {"Ab", "Cd", "Ef", "Gh", "Ij"};
    const int active_band[] = {MENU_NORMAL, MENU_MARKED, MENU_DISABLED, MENU_MARKED, MENU_MARKED};

    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        SDL_FillRect(screen, nullptr, 0);
        m.SetActive(active);
        m.Draw(screen);
        for (int l = 0; l < 5; l++) {
            int band = active ? active_band[l] : MENU_DISABLED;
            for (int k = 0; k < 2; k++)
                EXPECT_TRUE(RegionIs(screen, 40 + 8 * k, 40 + 16 * l, 8, 16,
                                     glyph_cell(lines[l][k], band)))
                    << "line " << l;
        }
    }
    // Inactive: no cursor, so the box's left border is whole.
    EXPECT_TRUE(RegionIs(screen, 32, 48, 8, 16, BOX + 3));
    // The cursor of choice 1 would be at (40 - 16, 40 + 16 - 10) = (24, 46). Its left half lies
    // outside the frame, so that area must be blank.
    EXPECT_TRUE(RegionIs(screen, 24, 46, 8, 8, -1));
}

TEST_F(MenuTest, CursorSitsLeftOfTheCurrentLine)
{
    Menu m;
    fill(m, {"one", "two", "three", "four"});
    m.SetPos(100, 60);
    m.SetActive(true);
    SDL_Surface* screen = test_screen();
    for (int c : {1, 3, 4}) {
        SCOPED_TRACE(c);
        SDL_FillRect(screen, nullptr, 0);
        m.SetChoice(c);
        m.Draw(screen);
        // The cursor is 6 pixels below the top of its line: choice 3 starts at 60 + 32 = 92,
        // giving 98. Its x of 84 is 16 left of the text, and only the left 8 pixels are checked
        // for blank surroundings, since the frame begins at 92.
        int cy = 60 + 16 * c - 10;
        EXPECT_TRUE(RegionIs(screen, 84, cy, 16, 8, CURSOR));
        EXPECT_TRUE(RegionIs(screen, 84, cy - 1, 8, 1, -1));
        EXPECT_TRUE(RegionIs(screen, 84, cy + 8, 8, 1, -1));
        EXPECT_TRUE(RegionIs(screen, 83, cy, 1, 8, -1));
        const char first[] = {'o', 't', 't', 'f'};
        EXPECT_EQ(cell_at(screen, 100, cy), glyph_cell(first[c - 1], 0)) << "text starts at x";
    }
}

// An empty menu shows each of the nine tiles once, a larger frame than the two by two tiles of a
// one-letter menu. It is active here, yet has no current choice for a cursor to point at.
TEST_F(MenuTest, EmptyMenuDrawsOnlyTheSmallFrame)
{
    Menu m;
    m.SetPos(30, 20);
    m.SetActive(true);
    SDL_Surface* screen = test_screen();
    m.Draw(screen);
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            EXPECT_TRUE(RegionIs(screen, 22 + 16 * i, 12 + 16 * j, 16, 16, BOX + 3 * j + i));
    EXPECT_EQ(drawn_pixels(screen), 48 * 48) << "no text, no cursor";
}

TEST_F(MenuTest, MissingSheetsAreNotDrawnFrom)
{
    SDL_Surface* screen = test_screen();
    {
        // The file must be gone before the Menu is constructed, since an earlier menu would
        // already hold the sheet. The cursor comes from the same sheet as the frame, so an active
        // menu loses both.
        remove("media/textbox.png");
        Menu m;
        EXPECT_EQ(m.box, nullptr);
        m.AddChoice("A", MENU_NORMAL);
        m.SetPos(40, 40);
        m.SetActive(true);
        m.Draw(screen);
        EXPECT_TRUE(RegionIs(screen, 40, 40, 8, 16, glyph_cell('A', 0)));
        EXPECT_EQ(drawn_pixels(screen), 8 * 16) << "text only";
    }
    {
        SDL_FillRect(screen, nullptr, 0);
        remove("media/text.png");
        Menu m;
        EXPECT_EQ(m.font, nullptr);
        m.AddChoice("A", MENU_NORMAL);
        m.SetPos(40, 40);
        m.Draw(screen);
        m.SetActive(true);
        m.Draw(screen);
        EXPECT_EQ(drawn_pixels(screen), 0);
    }
    {
        // The font is still missing from the block before, and the screen is still blank, so the
        // 32 x 32 pixels counted below can only be the frame.
        write_box();
        Menu m;
        m.AddChoice("A", MENU_NORMAL);
        m.SetPos(40, 40);
        m.Draw(screen);
        EXPECT_TRUE(RegionIs(screen, 32, 32, 16, 16, BOX));
        EXPECT_EQ(drawn_pixels(screen), 32 * 32) << "frame only";
    }
}

TEST_F(MenuTest, FailedBlitReloadsBothSheets)
{
    Menu m;
    m.AddChoice("A", MENU_NORMAL);
    m.SetPos(40, 40);
    m.SetActive(true);
    // The sheets are replaced after the menu has loaded the old ones, and their new numbers show
    // which version a later draw used.
    write_font(1000);
    write_box(1200);
    {
        LockedSurface locked;
        ASSERT_TRUE(locked.RefusesBlits());
        // Nothing can reach the locked surface, but the failed blits make the menu load both files
        // again. The next draw then shows 1000 + 33 for the glyph and 1200 + 9 for the cursor.
        m.Draw(locked.Get());
        EXPECT_EQ(drawn_pixels(locked.Get()), 0);
    }

    SDL_Surface* screen = test_screen();
    m.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 40, 40, 8, 16, glyph_cell('A', 0, 1000)));
    // Only the top left quarter of the corner tile is compared, because the text starts at (40,
    // 40) and covers the lower right one.
    EXPECT_TRUE(RegionIs(screen, 32, 32, 8, 8, 1200));
    EXPECT_TRUE(RegionIs(screen, 24, 46, 16, 8, 1209));
}
