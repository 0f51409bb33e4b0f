#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "harness.h"
#include "sheet_fixture.h"
#include "text/text.h"

namespace {

// Font fixture: the 8x16 cell in glyph row r (0..14) and column c is cell
// first + 32 * r + c.
void write_font(int first = 0)
{
    FixtureSheet font(256, 240);
    font.Grid(0, 0, 8, 16, 32, 15, first);
    ASSERT_TRUE(font.Save("media/text.png"));
}

// The fixture cell of the glyph at sheet position (sx, sy).
int cell_of(int sx, int sy, int first = 0)
{
    return first + (sy / 16) * 32 + sx / 8;
}

class TextLabel : public testing::Test {
protected:
    void SetUp() override
    {
        use_own_media_dir();
        write_font();
    }
};

}  // namespace

TEST_F(TextLabel, StartsEmptyAtTheOrigin)
{
    Text t;
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.text, nullptr);
    EXPECT_NE(t.font, nullptr);
    t.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
}

TEST_F(TextLabel, GlyphSourceRectangles)
{
    struct Case {
        const char* str;
        int sx, sy;
    } cases[] = {
        {"A", 8, 16},
        {"a", 8, 32},
        {"0", 128, 0},
        {" ", 0, 0},
        {"~", 240, 32},
        {"\x01", 8, 0},      // below 32: row 0 with the byte 32 higher
        {"\xC1", 8, 32},     // from 128 up: row 2 like 96..127
        {"\xFF", 248, 32},
    };
    SDL_Surface* screen = test_screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("byte ") + std::to_string((unsigned char)c.str[0]));
        SDL_FillRect(screen, nullptr, 0);
        Text t;
        t.Init(100, 50, c.str);
        t.Draw(screen);
        EXPECT_TRUE(RegionIs(screen, 100, 50, 8, 16, cell_of(c.sx, c.sy)));
        EXPECT_EQ(drawn_pixels(screen), 8 * 16);
    }
}

// Every byte a string can hold, 32 to a line: each glyph comes from the
// cell of its column and row rule, inside the sheet.
TEST_F(TextLabel, EveryByteValueDrawsItsGlyph)
{
    std::string s;
    for (int v = 1; v < 256; v++) {
        s += v == '\n' ? '?' : (char)v;
        if (v % 32 == 31)
            s += '\n';
    }
    Text t;
    t.Init(0, 0, s.c_str());
    SDL_Surface* screen = test_screen();
    t.Draw(screen);

    int penx = 0, peny = 0;
    for (unsigned char v : s) {
        if (v == '\n') {
            penx = 0;
            peny += 16;
            continue;
        }
        int row = v < 64 ? 0 : v < 96 ? 1 : 2;
        ASSERT_TRUE(RegionIs(screen, penx, peny, 8, 16, row * 32 + (v & 31))) << "byte " << (int)v;
        penx += 8;
    }
}

TEST_F(TextLabel, NewlineStartsALineUnderTheFirstGlyph)
{
    Text t;
    t.Init(10, 20, "AB\nD");
    SDL_Surface* screen = test_screen();
    t.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 10, 20, 8, 16, cell_of(8, 16)));
    EXPECT_TRUE(RegionIs(screen, 18, 20, 8, 16, cell_of(16, 16)));
    EXPECT_TRUE(RegionIs(screen, 10, 36, 8, 16, cell_of(32, 16)));
    EXPECT_EQ(drawn_pixels(screen), 3 * 8 * 16) << "the newline itself draws nothing";
}

TEST_F(TextLabel, EmptyStringDrawsNothing)
{
    Text t;
    t.Init(10, 20, "");
    t.Draw(test_screen());
    t.SetText(nullptr);
    t.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
}

TEST_F(TextLabel, KeepsItsOwnCopyOfTheString)
{
    char buf[16];
    strcpy(buf, "AB");
    Text t;
    t.Init(0, 0, buf);
    strcpy(buf, "ZZ");
    EXPECT_STREQ(t.text, "AB");

    strcpy(buf, "0");
    t.SetText(buf);
    strcpy(buf, "ZZ");
    EXPECT_STREQ(t.text, "0");
    t.Draw(test_screen());
    EXPECT_TRUE(RegionIs(test_screen(), 0, 0, 8, 16, cell_of(128, 0)));
    EXPECT_EQ(drawn_pixels(test_screen()), 8 * 16);
}

TEST(TextLabelFaults, MissingFontDrawsNothing)
{
    use_own_media_dir();
    Text t;
    EXPECT_EQ(t.font, nullptr);
    t.Init(0, 0, "AB\nD");
    StdoutCapture out;
    t.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
    EXPECT_EQ(out.Text(), "") << "a missing font is not reported";
}

// A blit that fails (onto a locked surface) reloads the font from its file
// and tries again.
TEST_F(TextLabel, FailedBlitReloadsTheFont)
{
    Text t;
    t.Init(30, 30, "A");
    write_font(1000);
    {
        LockedSurface locked;
        ASSERT_TRUE(locked.RefusesBlits());
        t.Draw(locked.Get());
        EXPECT_EQ(drawn_pixels(locked.Get()), 0);
    }

    SDL_Surface* screen = test_screen();
    t.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 30, 30, 8, 16, cell_of(8, 16, 1000)));
}
