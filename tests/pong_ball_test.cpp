#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <string>

#include "ball_fixture.h"
#include "harness.h"
#include "option/option.h"
#include "pong/pong.h"
#include "sheet_fixture.h"
#include "tetris/tetris.h"

namespace {

const int BALL = tile(0, 24);

class BallTest : public BallField {
protected:
    // A new Option starts with a level's rules and speed-up in force; the
    // tests start from none and set what they need.
    void SetUp() override
    {
        Rules(0, 0, 0, 0);
        opt.ballspeedsup = false;
    }
};

}  // namespace

TEST_F(BallTest, LaunchDrawsTheCornerFirstThenTheHeading)
{
    bool sides[2] = {false, false};
    for (unsigned seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Launch want = launch_from(seed);
        int after = rand();
        sides[want.x == 120] = true;

        ball.reacted = true;
        ball.bounces = 7;
        ball.state = 0;
        ball.visible = false;
        ticks_set(5000 + seed);
        srand(seed);
        ball.Init(64);
        EXPECT_EQ(rand(), after) << "two draws";
        EXPECT_EQ(ball.x, want.x);
        EXPECT_EQ(ball.y, want.y);
        EXPECT_EQ(ball.angle, want.angle);
        EXPECT_EQ(ball.speed, 64.0f);
        EXPECT_EQ(ball.startspeed, 64.0f);
        EXPECT_EQ(ball.state, 1);
        EXPECT_EQ(ball.bounces, 0);
        EXPECT_TRUE(ball.visible);
        EXPECT_TRUE(ball.reacted) << "left alone";
        EXPECT_EQ(ball.lastmove, 5000 + seed);
        EXPECT_EQ(ball.launch, 5500 + seed);
    }
    EXPECT_TRUE(sides[0] && sides[1]) << "both corners seen";
}

TEST_F(BallTest, WaitsHalfASecondBlinkingBeforeItFlies)
{
    ticks_set(1000);
    ball.Init(80);
    float x0 = ball.x, y0 = ball.y;

    // Steps at 1100, 1300, 1500 and 1501 all find lastmove not later than
    // the launch at 1500.
    const Uint32 waits[] = {100, 200, 200, 1};
    bool shown = true;
    for (Uint32 ms : waits) {
        EXPECT_EQ(Step(ms), 1);
        shown = !shown;
        EXPECT_EQ(ball.visible, shown) << "at " << get_ticks();
        EXPECT_EQ(ball.x, x0);
        EXPECT_EQ(ball.y, y0);
        EXPECT_EQ(ball.lastmove, get_ticks());
    }

    // The previous step, at 1501, came after the launch: this one flies
    // the 100 ms since then.
    EXPECT_EQ(Step(100), 1);
    EXPECT_TRUE(ball.visible);
    EXPECT_NEAR(hypotf(ball.x - x0, ball.y - y0), 8.0f, 1e-4f);
}

TEST_F(BallTest, FliesTheElapsedDistanceAlongItsHeading)
{
    struct Case {
        float angle, speed;
        Uint32 ms;
        float x, y;
    } cases[] = {
        {0, 80, 100, 158, 100},
        {90, 80, 100, 150, 92},
        {180, 80, 100, 142, 100},
        {270, 80, 100, 150, 108},
        {360, 80, 100, 158, 100},
        {45, 100, 100, 157.0711f, 92.9289f},
        {135, 100, 100, 142.9289f, 92.9289f},
        {225, 100, 100, 142.9289f, 107.0711f},
        {315, 100, 100, 157.0711f, 107.0711f},
        {30, 64, 250, 163.8564f, 92},
        {-45, 100, 100, 157.0711f, 107.0711f},     // brought into 0..360 first
        {765, 100, 100, 157.0711f, 92.9289f},
        {10, 48, 0, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.angle));
        Aim(150, 100, c.angle, c.speed);
        EXPECT_EQ(Step(c.ms), 1);
        EXPECT_NEAR(ball.x, c.x, 1e-3f);
        EXPECT_NEAR(ball.y, c.y, 1e-3f);
        EXPECT_GE(ball.angle, 0.0f);
        EXPECT_LE(ball.angle, 360.0f);
    }
}

TEST_F(BallTest, ElapsedTimeIsAnUnsignedDifferenceAcrossTheWrap)
{
    ticks_set(0xFFFFFFC4u);   // 60 ms before the counter wraps
    Aim(150, 100, 0, 80);
    EXPECT_EQ(Step(100), 1);
    EXPECT_EQ(get_ticks(), 40u);
    EXPECT_NEAR(ball.x, 158.0f, 1e-4f);
    EXPECT_EQ(ball.lastmove, 40u);
}

// Each case: a ball 100 ms from an edge at speed 100 (10 pixels), the
// paddles placed, then the step.
TEST_F(BallTest, EdgesBounceOffPaddlesWithSpinOrLoseTheBall)
{
    struct Case {
        const char* what;
        float x, y, angle;
        int padx, pady;            // paddle moves from (128, 59)
        float xspeed, yspeed;
        int result, bounces;
        float wantx, wanty, wantangle;
    } cases[] = {
        // 45 degrees up from y 45.07 would reach y' 38.
        {"top, still paddle", 150, 45.0711f, 45, 0, 0, 0, 0, 2, 1, 157.0711f, 40, 315},
        {"top, paddle moving right", 150, 45.0711f, 45, 0, 0, 7.5f, 0, 2, 1, 157.0711f, 40, 335},
        {"top, paddle moving left", 150, 45.0711f, 45, 0, 0, -2, 0, 2, 1, 157.0711f, 40, 307},
        {"top, paddle touching at its right end", 145.4289f, 45.0711f, 45, -8, 0, 0, 0, 2, 1, 152.5f, 40, 315},
        {"top, just past the paddle's right end", 146.4289f, 45.0711f, 45, -8, 0, 0, 0, 0, 0, 153.5f, 38, 45},
        {"top, no paddle", 150, 45.0711f, 45, 40, 0, 0, 0, 0, 0, 157.0711f, 38, 45},
        {"bottom, paddle", 150, 185, 315, 0, 0, 3, 0, 2, 1, 157.0711f, 192, 33},
        {"bottom, no paddle", 150, 185, 315, 40, 0, 0, 0, 0, 0, 157.0711f, 192.0711f, 315},
        {"left, paddle moving down", 125, 70, 180, 0, 0, 0, 2, 2, 1, 120, 70, -8},
        {"right, paddle moving down", 185, 70, 0, 0, 0, 0, 2, 2, 1, 192, 70, 188},
        {"left, paddle moving up", 125, 70, 200, 0, 0, 0, -5, 2, 1, 120, 73.4202f, 360},
        {"right, no paddle", 185, 120, 0, 0, 0, 0, 0, 0, 0, 195, 120, 0},
        {"top then left, both paddles", 121, 41, 135, -8, -19, 0, 0, 2, 2, 120, 40, 315},
        {"top paddle, no left paddle", 121, 41, 135, -8, 41, 0, 0, 0, 0, 113.9289f, 40, 225},
        {"left paddle, no top paddle", 121, 41, 135, 40, -19, 0, 0, 0, 0, 120, 33.9289f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paddle.LoadGraphics();   // back to (128, 59), still
        paddle.MoveX(c.padx);
        paddle.MoveY(c.pady);
        paddle.xspeed = c.xspeed;
        paddle.yspeed = c.yspeed;
        Aim(c.x, c.y, c.angle, 100);
        EXPECT_EQ(Step(100), c.result);
        EXPECT_EQ(ball.state, c.result);
        EXPECT_EQ(ball.bounces, c.bounces);
        EXPECT_NEAR(ball.x, c.wantx, 1e-3f);
        EXPECT_NEAR(ball.y, c.wanty, 1e-3f);
        EXPECT_NEAR(ball.angle, c.wantangle, 1e-3f);
    }
}

TEST_F(BallTest, BounceReflectsForItsSide)
{
    struct Case {
        int type;
        float before, after;
    } cases[] = {
        {1, 45, 315}, {1, 135, 225}, {2, 315, 45}, {2, 200, 160}, {2, 370, -10},
        {3, 30, 150}, {3, 0, 180}, {3, 300, 240}, {4, 180, 0}, {4, 150, 30},
        {4, 200, 340}, {4, 181, 359},
    };
    for (const Case& c : cases) {
        ball.angle = c.before;
        ball.bounces = 3;
        ball.state = 1;
        ball.Bounce(c.type);
        EXPECT_EQ(ball.angle, c.after) << c.type << " at " << c.before;
        EXPECT_EQ(ball.bounces, 4);
        EXPECT_EQ(ball.state, 2);
    }

    for (int type : {0, 5, -1}) {
        ball.angle = 77;
        ball.bounces = 0;
        ball.state = 0;
        StdoutCapture out;
        ball.Bounce(type);
        EXPECT_EQ(out.Text(), "Call to Ball::Bounce() made without proper direction\n");
        EXPECT_EQ(ball.angle, 77.0f);
        EXPECT_EQ(ball.bounces, 1);
        EXPECT_EQ(ball.state, 2);
    }
}

// A ball between two stack blocks that bounce it gains one on the counter
// per step, and the step after its 21st bounce relaunches it. Speeding up
// does not free it.
TEST_F(BallTest, TrappedBallIsRelaunched)
{
    Rules(0, 0, 1, 0);
    opt.ballspeedsup = true;
    bucket.AddBlock(84, 2);
    bucket.AddBlock(94, 2);
    Aim(154, 106, 90, 10);   // in cell 84, heading up

    for (int i = 1; i <= 21; i++) {
        ASSERT_EQ(Step(10), 2) << "step " << i;
        ASSERT_EQ(ball.bounces, i);
        ASSERT_EQ(ball.x, 154.0f);
        ASSERT_EQ(ball.y, 106.0f);
    }

    Launch want = launch_from(77);
    srand(77);
    EXPECT_EQ(Step(10), 1);
    EXPECT_EQ(ball.x, want.x);
    EXPECT_EQ(ball.y, want.y);
    EXPECT_EQ(ball.angle, want.angle);
    EXPECT_EQ(ball.bounces, 0);
    EXPECT_EQ(ball.speed, 10.0f) << "back to the launch speed";
    EXPECT_EQ(ball.launch, get_ticks() + 500) << "waiting again";
}

TEST_F(BallTest, BounceCounterDrainsOnePerQuietStep)
{
    Aim(150, 100, 0, 10);
    ball.bounces = 2;
    EXPECT_EQ(Step(10), 1);
    EXPECT_EQ(ball.bounces, 1);
    EXPECT_EQ(Step(10), 1);
    EXPECT_EQ(Step(10), 1);
    EXPECT_EQ(ball.bounces, 0);

    // Twenty is not yet trapped; the step flies.
    Aim(150, 100, 0, 10);
    ball.bounces = 20;
    EXPECT_EQ(Step(100), 1);
    EXPECT_EQ(ball.x, 151.0f);
    EXPECT_EQ(ball.bounces, 19);

    // Twenty-one relaunches, also for a waiting ball.
    ball.bounces = 21;
    ball.launch = get_ticks() + 300;
    Launch want = launch_from(5);
    srand(5);
    EXPECT_EQ(Step(10), 1);
    EXPECT_EQ(ball.x, want.x);
    EXPECT_EQ(ball.angle, want.angle);
    EXPECT_FALSE(ball.visible) << "blinking from its first waiting step";
}

TEST_F(BallTest, BouncesSpeedTheBallUpToJustAbove256)
{
    struct Case {
        bool on;
        float before, after;
    } cases[] = {
        {true, 255, 257}, {true, 257, 257}, {true, 254, 256}, {true, 256, 256},
        {true, 64, 66}, {false, 64, 64}, {false, 255, 255},
    };
    for (const Case& c : cases) {
        opt.ballspeedsup = c.on;
        EXPECT_EQ(opt.GetBallSpeedsUp(), c.on);
        // Heading up into the top paddle from just below the edge.
        Aim(140, 40.5f, 90, c.before);
        ASSERT_EQ(Step(10), 2);
        EXPECT_EQ(ball.speed, c.after) << c.before << (c.on ? " on" : " off");
    }

    // A step without a bounce changes nothing; a relaunch starts over.
    opt.ballspeedsup = true;
    Aim(150, 100, 0, 255);
    Step(10);
    EXPECT_EQ(ball.speed, 255.0f);
    ball.speed = 257;
    ball.Init(ball.startspeed);
    EXPECT_EQ(ball.speed, 255.0f);
}

TEST_F(BallTest, UpdateTimeSkipsThePause)
{
    // Paused during the launch delay: the rest of the delay survives.
    ticks_set(1000);
    ball.Init(80);
    ball.launch = 1400;
    ticks_set(5000);
    ball.UpdateTime();
    EXPECT_EQ(ball.launch, 5400u);
    EXPECT_EQ(ball.lastmove, 5000u);

    // Paused in flight: the pause is no flight time.
    ticks_set(20000);
    Aim(150, 100, 0, 80);
    Uint32 launched = ball.launch;
    ticks_advance(60000);
    ball.UpdateTime();
    EXPECT_EQ(ball.launch, launched);
    EXPECT_EQ(ball.lastmove, get_ticks());
    EXPECT_EQ(Step(100), 1);
    EXPECT_NEAR(ball.x, 158.0f, 1e-4f);

    // The launch wait across a pause that spans the counter's wrap.
    ticks_set(0xFFFFFE00u);
    ball.Init(80);
    ball.launch = 0xFFFFFF00u;
    ticks_set(0x100);
    ball.UpdateTime();
    EXPECT_EQ(ball.launch, 0x200u);
}

// A minute without a step is one long jump: whatever the heading and
// wherever the paddles, it ends in a bounce at an edge or a loss.
TEST_F(BallTest, LongStallEndsAtAnEdgeOrInALoss)
{
    const int sizes[][2] = {{4, 4}, {10, 20}, {20, 40}, {7, 13}};
    int bounced = 0, lost = 0;
    for (const auto& size : sizes) {
        for (int heading = 0; heading < 360; heading += 3) {
            paddle.LoadGraphics();
            paddle.Init(size[0], size[1]);
            Aim(150 + heading % 40, 60 + heading % 120, (float)heading, 96);
            int r = Step(60000);
            if (r == 0) {
                lost++;
                continue;
            }
            bounced++;
            ASSERT_EQ(r, 2) << heading;
            ASSERT_TRUE(ball.x >= 120 && ball.x <= 192 && ball.y >= 40 && ball.y <= 192)
                << heading << ": (" << ball.x << ", " << ball.y << ")";
            EXPECT_TRUE(ball.x == 120 || ball.x == 192 || ball.y == 40 || ball.y == 192);
        }
    }
    EXPECT_GT(bounced, 0);
    EXPECT_GT(lost, 0);

    // Even a jump beyond the range of int pixels.
    Aim(150, 100, 89.5f, 1e6f);
    EXPECT_EQ(Step(0x7FFFFFFF), 0);
}

// Values no step of play produces: the step still ends, and a ball it
// does not lose is inside the well.
TEST_F(BallTest, OutlandishHeadingsAndPositionsEndInTheWellOrInALoss)
{
    const float inf = INFINITY, nan = NAN;
    struct Case {
        float x, y, angle, speed;
        bool lost;   // must be lost; otherwise either is fine
    } cases[] = {
        {150, 100, 1e10f, 100, false},   // 360 is below this float's resolution
        {150, 100, -3e12f, 100, false},
        {150, 100, 3601, 100, false},
        {150, 100, inf, 100, true},
        {150, 100, -inf, 100, true},
        {150, 100, nan, 100, true},
        {nan, 100, 45, 100, true},
        {150, nan, 45, 100, true},
        {150, 100, 45, nan, true},
        {150, 100, 45, inf, false},       // an infinite jump
        {-1e30f, 1e30f, 200, 100, false},
        {150, 100, 45, -100, false},      // flies backwards
    };
    paddle.Init(20, 40);   // every edge guarded: only a bad value loses
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " heading " +
                     std::to_string(c.angle) + " at " + std::to_string(c.speed));
        Aim(c.x, c.y, c.angle, c.speed);
        int r = Step(100);
        EXPECT_EQ(r, ball.state);
        if (c.lost) {
            EXPECT_EQ(r, 0);
        }
        if (r != 0) {
            EXPECT_TRUE(ball.x >= 120 && ball.x <= 192 && ball.y >= 40 && ball.y <= 192)
                << "(" << ball.x << ", " << ball.y << ")";
        }
    }
}

TEST_F(BallTest, DrawsTheBallAtItsTruncatedPosition)
{
    SDL_Surface* screen = test_screen();
    ball.visible = true;
    ball.x = 151.9f;
    ball.y = 100.99f;
    ball.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 151, 100, 8, 8, BALL));
    EXPECT_EQ(drawn_pixels(screen), 64);
}

TEST_F(BallTest, WaitingBallBlinks)
{
    SDL_Surface* screen = test_screen();
    ticks_set(1000);
    ball.Init(64);
    int drawn[4];
    for (int i = 0; i < 4; i++) {
        SDL_FillRect(screen, nullptr, 0);
        Step(16);
        ball.Draw(screen);
        drawn[i] = drawn_pixels(screen);
    }
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[1], 64);
    EXPECT_EQ(drawn[2], 0);
    EXPECT_EQ(drawn[3], 64);
    EXPECT_TRUE(RegionIs(screen, (int)ball.x, 40, 8, 8, BALL));
}

TEST_F(BallTest, HolidaySheet)
{
    SDL_Surface* screen = test_screen();
    ball.visible = true;
    ball.x = 130;
    ball.y = 50;
    {
        StdoutCapture out;
        ball.Xmas();
        EXPECT_EQ(out.Text(), "Failed to load ball graphics media/pieces-xmas.png\n");
    }
    ball.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 130, 50, 8, 8, BALL)) << "the normal look stays";

    write_pieces("media/pieces-xmas.png", 100);
    ball.Xmas();
    ball.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 130, 50, 8, 8, BALL + 100));
}

// A failed blit (onto a locked surface) reloads the normal sheet and draws
// once more; the ball keeps its place.
TEST_F(BallTest, FailedBlitReloadsTheNormalSheet)
{
    write_pieces("media/pieces-xmas.png", 100);
    ball.Xmas();
    write_pieces("media/pieces.png", 200);
    ball.src = SDL_Rect{8, 8, 8, 8};
    ball.visible = true;
    ball.x = 160;
    ball.y = 80;
    {
        LockedSurface locked;
        ASSERT_TRUE(locked.RefusesBlits());
        ball.Draw(locked.Get());
        EXPECT_EQ(drawn_pixels(locked.Get()), 0);
    }
    EXPECT_EQ(ball.x, 160.0f);
    EXPECT_EQ(ball.src.x, 0);
    EXPECT_EQ(ball.src.y, 24);

    SDL_Surface* screen = test_screen();
    ball.Draw(screen);
    EXPECT_TRUE(RegionIs(screen, 160, 80, 8, 8, BALL + 200));
}

TEST(BallFaults, MissingSheetIsReportedOnceAndNothingIsDrawn)
{
    use_own_media_dir();
    StdoutCapture out;
    Ball ball;
    EXPECT_EQ(ball.pieces, nullptr);
    ball.visible = true;
    ball.x = 150;
    ball.y = 100;
    ball.Draw(test_screen());
    ball.Draw(test_screen());
    ball.Xmas();
    ball.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
    EXPECT_EQ(out.Text(),
              "Failed to load ball graphics media/pieces.png\n"
              "Failed to load ball graphics media/pieces-xmas.png\n");
}
