/*
 * Checks how the paddles move, are clamped, report hits and draw, together with the conversion
 * between field pixels and cell numbers. One Paddle holds a single x, y and pair of lengths that
 * place four paddles at once: x and sizex for the top and bottom, y and sizey for the two sides.
 * Moves set the position and speeds, and Draw then clamps the position, halves the speeds and
 * blits 8-pixel segments. Positions run from 120 in x and 40 in y up to 200 minus 8 times the
 * length. The sheet is read from disk when a Paddle is constructed, so media files have to be in
 * place before that.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "harness.h"
#include "pong/pong.h"
#include "sheet_fixture.h"

namespace {

// A sheet written with an offset adds it to these values, so LEFT_END + 200 shows both which
// sprite was drawn and which sheet it came from.
const int LEFT_END = tile(8, 24), MIDDLE = tile(16, 24), RIGHT_END = tile(24, 24);
const int SIDE_TOP = tile(56, 16), SIDE_MIDDLE = tile(56, 24), SIDE_BOTTOM = tile(56, 32);

// Gives tests a normal sheet on disk before they construct a Paddle. The PaddleFaults tests do
// without this fixture because they need that file to be absent.
class PaddleTest : public testing::Test {
protected:
    void SetUp() override
    {
        use_own_media_dir();
        write_pieces();
    }
};

}  // namespace

TEST_F(PaddleTest, StartsAtTheStartPositionWithShortPaddles)
{
    Paddle p;
    EXPECT_EQ(p.sizex, 4);
    EXPECT_EQ(p.sizey, 4);
    EXPECT_EQ(p.x, 128);
    EXPECT_EQ(p.y, 59);
    EXPECT_EQ(p.xspeed, 0.0f);
    EXPECT_EQ(p.yspeed, 0.0f);
    EXPECT_NE(p.pieces, nullptr);

    // A hit covers an 8-pixel object that overlaps or just touches the paddle. From x 128 with
    // length 4 that is 128 - 8 = 120 up to 128 + 32 = 160, both included.
    struct Case {
        int at, x, y;
    } cases[] = {
        {119, 0, 0}, {120, 1, 0}, {160, 1, 0}, {161, 0, 0},
        {50, 0, 0}, {51, 0, 1}, {91, 0, 1}, {92, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.IsAtX(c.at), c.x) << c.at;
        EXPECT_EQ(p.IsAtY(c.at), c.y) << c.at;
    }
}

// Lengths are held to 4..20 across and 4..40 down, and the two are limited independently: 0 and
// 100 give 4 and 40.
TEST_F(PaddleTest, InitLimitsTheLengths)
{
    struct Case {
        int sx, sy, wantx, wanty;
    } cases[] = {
        {0, 100, 4, 40}, {3, 3, 4, 4}, {5, 10, 5, 10}, {-7, 4, 4, 4},
        {20, 40, 20, 40}, {21, 41, 20, 40}, {4, 39, 4, 39},
    };
    for (const Case& c : cases) {
        Paddle p;
        p.Init(c.sx, c.sy);
        EXPECT_EQ(p.sizex, c.wantx) << c.sx;
        EXPECT_EQ(p.sizey, c.wanty) << c.sy;
    }
}

TEST_F(PaddleTest, InitKeepsAFittingPositionAndClampsOneThatNoLongerFits)
{
    Paddle p;
    p.MoveX(2);        // x 130
    p.MoveY(-3);       // y 56
    p.Init(5, 6);      // x up to 160, y up to 152: both still fit
    EXPECT_EQ(p.x, 130);
    EXPECT_EQ(p.y, 56);
    EXPECT_EQ(p.xspeed, 2.0f);
    EXPECT_EQ(p.yspeed, -3.0f);

    // The request of 100 is cut at 200 - 5 * 8 = 160. With length 8 the limit drops to 200 - 64 =
    // 136, so the following Init has to pull x back.
    p.MoveX(100);      // x 160
    p.Init(8, 6);      // x up to 136
    EXPECT_EQ(p.x, 136);
    EXPECT_EQ(p.y, 56);
    EXPECT_EQ(p.xspeed, 0.0f) << "the clamp moved a paddle: both speeds 0";
    EXPECT_EQ(p.yspeed, 0.0f);
}

// Too long for its edge, a paddle has no valid position: a value below the
// low bound goes to it, any other one to the (lower) high bound, so every
// clamp flips between the two.
TEST_F(PaddleTest, TooLongPaddlesFollowTheClampOrder)
{
    // For length 11 the high bound is 200 - 88 = 112, below the low bound 120. The start x of 128
    // is not below 120, so it goes to 112; the next clamp sees 112 < 120 and gives 120, and the
    // one after returns to 112.
    struct Case {
        int sx, sy;
        int x1, y1;    // after Init from (128, 59)
        int x2, y2;    // after the next clamp
    } cases[] = {
        {11, 21, 112, 32, 120, 40},
        {20, 40, 40, -120, 120, 40},
        {10, 20, 120, 40, 120, 40},    // exactly fills the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + "x" + std::to_string(c.sy));
        Paddle p;
        p.Init(c.sx, c.sy);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
        // A zero move still clamps, which makes it a way to run the clamp alone.
        p.MouseMoved(0, 0);
        EXPECT_EQ(p.x, c.x2);
        EXPECT_EQ(p.y, c.y2);
        p.MouseMoved(0, 0);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
    }
}

TEST_F(PaddleTest, MovesClampAndMeasureTheirStep)
{
    Paddle p;
    // The speed records the requested step, not the distance covered: x travels only 8 pixels,
    // from 128 to 120, yet xspeed becomes -100. The getter limits what is read to -5 and leaves
    // the stored value as it is.
    EXPECT_EQ(p.MoveX(-100), 1);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.xspeed, -100.0f);
    EXPECT_EQ(p.GetXSpeed(), -5.0f);
    EXPECT_EQ(p.MoveX(-5), 0);
    EXPECT_EQ(p.xspeed, -100.0f) << "a move that changes nothing keeps the speed";
    EXPECT_EQ(p.MoveX(3), 1);
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.xspeed, 3.0f);
    EXPECT_EQ(p.MoveX(100), 1);
    EXPECT_EQ(p.x, 168);
    EXPECT_EQ(p.MoveX(0), 0);
    EXPECT_EQ(p.yspeed, 0.0f) << "horizontal moves leave yspeed alone";

    EXPECT_EQ(p.MoveY(200), 1);
    EXPECT_EQ(p.y, 168);
    EXPECT_EQ(p.yspeed, 200.0f);
    EXPECT_EQ(p.GetYSpeed(), 5.0f);
    EXPECT_EQ(p.MoveY(1), 0);
    EXPECT_EQ(p.yspeed, 200.0f);
    EXPECT_EQ(p.MoveY(-128), 1);
    EXPECT_EQ(p.y, 40);
    EXPECT_EQ(p.MoveY(-1), 0);
    EXPECT_EQ(p.xspeed, 100.0f) << "vertical moves leave xspeed alone";
}

TEST_F(PaddleTest, MouseMovedSetsBothSpeedsWhenEitherCoordinateMoves)
{
    // The earlier yspeed of 4 must give way to 0, since one mouse move overwrites both speeds even
    // when only x changes.
    Paddle p;
    p.MoveY(4);                        // yspeed 4
    EXPECT_EQ(p.MouseMoved(3, 0), 1);
    EXPECT_EQ(p.x, 131);
    EXPECT_EQ(p.y, 63);
    EXPECT_EQ(p.xspeed, 3.0f);
    EXPECT_EQ(p.yspeed, 0.0f);

    EXPECT_EQ(p.MouseMoved(0, 0), 0);  // nothing to clamp: speeds stay
    EXPECT_EQ(p.xspeed, 3.0f);

    // Here x cannot move, but y goes from 63 to 70, so xspeed still takes the requested -20.
    p.MoveX(-100);                     // x at its low end
    EXPECT_EQ(p.MouseMoved(-20, 7), 1);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 70);
    EXPECT_EQ(p.xspeed, -20.0f);
    EXPECT_EQ(p.yspeed, 7.0f);

    p.MoveY(-100);                     // both at their low ends
    // Marker values that no move here would produce, so an unwanted write to the speeds shows up.
    p.xspeed = 1.5f;
    p.yspeed = -1.5f;
    EXPECT_EQ(p.MouseMoved(-9, -9), 0);
    EXPECT_EQ(p.xspeed, 1.5f);
    EXPECT_EQ(p.yspeed, -1.5f);

    EXPECT_EQ(p.MouseMoved(500, 500), 1);
    EXPECT_EQ(p.x, 168);
    EXPECT_EQ(p.y, 168);
}

TEST_F(PaddleTest, SpeedsAreReadWithinFive)
{
    struct Case {
        float stored, read;
    } cases[] = {
        {7.5f, 5.0f}, {-6.0f, -5.0f}, {3.0f, 3.0f}, {5.0f, 5.0f},
        {-5.0f, -5.0f}, {0.25f, 0.25f}, {-4.5f, -4.5f},
    };
    Paddle p;
    for (const Case& c : cases) {
        p.xspeed = c.stored;
        p.yspeed = c.stored;
        EXPECT_EQ(p.GetXSpeed(), c.read) << c.stored;
        EXPECT_EQ(p.GetYSpeed(), c.read) << c.stored;
    }
}

// Uses different lengths for the two axes, so a mix-up between sizex and sizey would be caught.
// Touching counts again: x hits run from 150 - 8 = 142 to 150 + 48 = 198.
TEST_F(PaddleTest, HitTestsFollowPositionAndLength)
{
    Paddle p;
    p.Init(6, 12);
    p.MoveX(22);   // x 150, paddle 150..197
    p.MoveY(-7);   // y 52, paddle 52..147
    ASSERT_EQ(p.x, 150);
    ASSERT_EQ(p.y, 52);
    EXPECT_EQ(p.IsAtX(141), 0);
    EXPECT_EQ(p.IsAtX(142), 1);
    EXPECT_EQ(p.IsAtX(198), 1);
    EXPECT_EQ(p.IsAtX(199), 0);
    EXPECT_EQ(p.IsAtY(43), 0);
    EXPECT_EQ(p.IsAtY(44), 1);
    EXPECT_EQ(p.IsAtY(148), 1);
    EXPECT_EQ(p.IsAtY(149), 0);
}

// Cells are numbered by row, ten to a row: (157, 123) is column 37 / 8 = 4 and row 83 / 8 = 10,
// hence 104. Pixels outside give -1. The case x 119 matters because -1 / 8 truncates to 0 in C++,
// so division alone would put it in column 0.
TEST(FieldCoordinates, PixelsToCells)
{
    struct Case {
        int x, y, cell;
    } cases[] = {
        {120, 40, 0}, {199, 199, 199}, {127, 47, 0}, {128, 48, 11},
        {199, 40, 9}, {120, 199, 190}, {157, 123, 104},
        {119, 40, -1}, {200, 100, -1}, {150, 200, -1}, {150, 39, -1},
        {0, 0, -1}, {-121, -41, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pong2tetris(c.x, c.y), c.cell) << c.x << "," << c.y;
}

// The result is the cell's top left pixel: 103 is column 3, row 10, so 120 + 24 and 40 + 80. A
// cell out of range gives -1 for both coordinates.
TEST(FieldCoordinates, CellsToPixels)
{
    struct Case {
        int cell, x, y;
    } cases[] = {
        {0, 120, 40}, {9, 192, 40}, {199, 192, 192}, {190, 120, 192},
        {103, 144, 120}, {-1, -1, -1}, {200, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tetris2pongx(c.cell), c.x) << c.cell;
        EXPECT_EQ(tetris2pongy(c.cell), c.y) << c.cell;
    }
    // Adding 7 picks the last pixel of the cell in both directions, the one nearest to slipping
    // into a neighbour.
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(pong2tetris(tetris2pongx(i) + 7, tetris2pongy(i) + 7), i);
}

TEST_F(PaddleTest, DrawComposesTheFourPaddlesFromEndsAndMiddles)
{
    Paddle p;
    p.Init(4, 10);
    p.MoveY(-100);   // y 40
    SDL_Surface* screen = test_screen();
    p.Draw(screen);

    const int top[] = {LEFT_END, MIDDLE, MIDDLE, RIGHT_END};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(RegionIs(screen, 128 + 8 * i, 32, 8, 8, top[i])) << i;
        EXPECT_TRUE(RegionIs(screen, 128 + 8 * i, 200, 8, 8, top[i])) << i;
    }
    for (int i = 0; i < 10; i++) {
        int want = i == 0 ? SIDE_TOP : i == 9 ? SIDE_BOTTOM : SIDE_MIDDLE;
        EXPECT_TRUE(RegionIs(screen, 112, 40 + 8 * i, 8, 8, want)) << i;
        EXPECT_TRUE(RegionIs(screen, 200, 40 + 8 * i, 8, 8, want)) << i;
    }
    // The total of 28 segments of 64 pixels rules out anything drawn outside the regions checked
    // above.
    EXPECT_EQ(drawn_pixels(screen), 64 * (2 * 4 + 2 * 10));
}

TEST_F(PaddleTest, DrawClampsFirstAndHalvesTheSpeeds)
{
    Paddle p;
    p.MoveX(4);
    p.MoveY(-6);
    p.Draw(test_screen());
    EXPECT_EQ(p.xspeed, 2.0f);
    EXPECT_EQ(p.yspeed, -3.0f);
    p.Draw(test_screen());
    EXPECT_EQ(p.xspeed, 1.0f) << "a quarter after two draws";
    EXPECT_EQ(p.yspeed, -1.5f);

    // Lengths changed behind its back: the paddle is put back in range
    // before it is drawn.
    p.sizex = 10;
    // Wipes the segments left by the two draws at x 132, so the checks below see only the new
    // frame.
    SDL_FillRect(test_screen(), nullptr, 0);
    p.Draw(test_screen());
    EXPECT_EQ(p.x, 120);
    EXPECT_TRUE(RegionIs(test_screen(), 120, 32, 8, 8, LEFT_END));
    EXPECT_TRUE(RegionIs(test_screen(), 192, 32, 8, 8, RIGHT_END));
}

// A failed blit (onto a locked surface) reloads the normal sheet, which
// also puts the paddles back at the start.
TEST_F(PaddleTest, FailedBlitReloadsAndRestarts)
{
    Paddle p;
    write_pieces("media/pieces-xmas.png", 100);
    p.Xmas();
    p.MoveX(10);
    p.MoveY(50);
    // The normal sheet is rewritten after the paddle has loaded it. Seeing offset 200 later proves
    // that the file was read again, not that an earlier copy was reused.
    write_pieces("media/pieces.png", 200);
    {
        // The lock has to end with this block, before the later draw that is expected to succeed.
        LockedSurface locked;
        ASSERT_TRUE(locked.RefusesBlits());
        p.Draw(locked.Get());
        EXPECT_EQ(drawn_pixels(locked.Get()), 0);
    }
    EXPECT_EQ(p.x, 128);
    EXPECT_EQ(p.y, 59);
    EXPECT_EQ(p.xspeed, 0.0f);
    EXPECT_EQ(p.yspeed, 0.0f);

    SDL_Surface* screen = test_screen();
    p.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 128, 32, 8, 8, LEFT_END + 200)) << "the normal sheet, reloaded";
    EXPECT_TRUE(RegionIs(screen, 112, 59, 8, 8, SIDE_TOP + 200));
}

TEST_F(PaddleTest, HolidaySheet)
{
    Paddle p;
    {
        // A failed holiday load prints a message and keeps the sheet already loaded, which the
        // draw after this block confirms.
        StdoutCapture out;
        p.Xmas();
        EXPECT_EQ(out.Text(), "Failed to load paddle graphics media/pieces-xmas.png\n");
    }
    p.Draw(test_screen());
    EXPECT_TRUE(RegionIs(test_screen(), 128, 32, 8, 8, LEFT_END)) << "the normal look stays";

    write_pieces("media/pieces-xmas.png", 100);
    p.Xmas();
    p.Draw(test_screen());
    EXPECT_TRUE(RegionIs(test_screen(), 128, 32, 8, 8, LEFT_END + 100));
    EXPECT_TRUE(RegionIs(test_screen(), 200, 83, 8, 8, SIDE_BOTTOM + 100));
}

// Without a sheet file drawing does not reload it, so the paddles keep
// their place and speed instead of going back to the start every frame.
TEST(PaddleFaults, MissingSheetLeavesThePaddlesWhereTheyAre)
{
    use_own_media_dir();
    // Capture starts before the Paddle is constructed because the constructor is what prints the
    // message.
    StdoutCapture out;
    Paddle p;
    EXPECT_EQ(p.MoveX(20), 1);
    EXPECT_EQ(p.MoveY(-10), 1);
    p.Draw(test_screen());
    p.Draw(test_screen());
    EXPECT_EQ(p.x, 148);
    EXPECT_EQ(p.y, 49);
    // Draw halves the speed even with no sheet: 20 becomes 10, then 5.
    EXPECT_FLOAT_EQ(p.xspeed, 5.0f);
    // The message appears once, from the constructor; a reload attempt in either draw would have
    // repeated it.
    EXPECT_EQ(out.Text(), "Failed to load paddle graphics media/pieces.png\n");
}

TEST(PaddleFaults, MissingSheetIsReportedAndNothingIsDrawn)
{
    use_own_media_dir();
    StdoutCapture out;
    Paddle p;
    EXPECT_EQ(out.Text(), "Failed to load paddle graphics media/pieces.png\n");
    EXPECT_EQ(p.pieces, nullptr);
    EXPECT_EQ(p.x, 128);
    EXPECT_EQ(p.y, 59);
    p.Draw(test_screen());
    // With neither sheet on disk, a holiday load leaves the paddle still unable to draw, and the
    // next Draw must cope with that too.
    p.Xmas();
    p.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
}
