// Drawing after a blit fails part-way through a frame: the object reloads
// its normal sheet, draws the failed sprite once more where it was going,
// and carries on from what the reload left.
#include <gtest/gtest.h>

#include "harness.h"
#include "pong/pong.h"
#include "sheet_fixture.h"

namespace {

const int LEFT_END = tile(8, 24), MIDDLE = tile(16, 24), RIGHT_END = tile(24, 24);
const int SIDE_TOP = tile(56, 16), SIDE_MIDDLE = tile(56, 24), SIDE_BOTTOM = tile(56, 32);
const int BALL = tile(0, 24);

// The normal sheet is numbered from 200, the holiday one from 100.
class DrawTest : public testing::Test {
protected:
    SDL_Surface* screen;

    void SetUp() override
    {
        use_own_media_dir();
        write_pieces("media/pieces.png", 200);
        write_pieces("media/pieces-xmas.png", 100);
        screen = test_screen();
        SDL_FillRect(screen, nullptr, 0);
    }
};

}  // namespace

// A locked sheet cannot be blitted from: the first segment fails, the
// reload swaps in a fresh normal sheet and puts the paddles back at
// (128, 59). That segment is drawn once more where it was going; every
// later one is placed from the start position.
TEST_F(DrawTest, PaddleReloadPartWayThroughAFrame)
{
    Paddle p;
    p.Xmas();
    ASSERT_EQ(p.MoveX(40), 1);    // x 168, clear of where it is put back
    ASSERT_EQ(p.MoveY(60), 1);    // y 119
    ASSERT_EQ(SDL_LockSurface(p.pieces), 0);
    p.Draw(screen);

    EXPECT_EQ(p.x, 128);
    EXPECT_EQ(p.y, 59);
    EXPECT_EQ(p.xspeed, 0.0f);
    EXPECT_TRUE(RegionIs(screen, 168, 32, 8, 8, LEFT_END + 200)) << "the retried segment";
    const int top[] = {LEFT_END, MIDDLE, MIDDLE, RIGHT_END};
    EXPECT_TRUE(RegionIs(screen, 128, 32, 8, 8, -1)) << "its one retry went to 168";
    for (int i = 0; i < 4; i++) {
        if (i > 0) {
            EXPECT_TRUE(RegionIs(screen, 128 + 8 * i, 32, 8, 8, top[i] + 200)) << i;
        }
        EXPECT_TRUE(RegionIs(screen, 128 + 8 * i, 200, 8, 8, top[i] + 200)) << i;
    }
    const int side[] = {SIDE_TOP, SIDE_MIDDLE, SIDE_MIDDLE, SIDE_BOTTOM};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(RegionIs(screen, 112, 59 + 8 * i, 8, 8, side[i] + 200)) << i;
        EXPECT_TRUE(RegionIs(screen, 200, 59 + 8 * i, 8, 8, side[i] + 200)) << i;
    }
    EXPECT_EQ(drawn_pixels(screen), 64 * 16) << "nothing else";
}

// The ball's retry draws the ball sprite from the reloaded normal sheet,
// whatever src held before.
TEST_F(DrawTest, BallReloadDrawsOnceMore)
{
    Ball ball;
    ball.Xmas();
    ball.visible = true;
    ball.x = 160.5f;
    ball.y = 80;
    ball.src = SDL_Rect{8, 8, 8, 8};
    ASSERT_EQ(SDL_LockSurface(ball.pieces), 0);
    ball.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 160, 80, 8, 8, BALL + 200));
    EXPECT_EQ(drawn_pixels(screen), 64);
    EXPECT_EQ(ball.x, 160.5f);
}
