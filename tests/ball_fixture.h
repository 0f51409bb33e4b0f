// What the ball's tests share: the sheets in place and the launch a seed
// gives.
#ifndef KLOB_TESTS_BALL_FIXTURE_H
#define KLOB_TESTS_BALL_FIXTURE_H

#include <stdlib.h>

#include <gtest/gtest.h>

#include "core/ticks.h"
#include "harness.h"
#include "option/option.h"
#include "pong/pong.h"
#include "sheet_fixture.h"
#include "tetris/tetris.h"

// Sheets in place before any object loads them.
struct BallMedia {
    BallMedia()
    {
        use_own_media_dir();
        copy_media_file("text.png");
        copy_media_file("textbox.png");
        write_pieces();
        ticks_set(10000);
    }
};

// The launch that Init makes from the next two rand() draws.
struct Launch {
    float x, y, angle;
};

inline Launch launch_from(unsigned seed)
{
    srand(seed);
    int side = rand() % 2;
    int a = rand() % 45;
    if (side == 1)
        return Launch{120, 40, (float)(a + 292)};
    return Launch{184, 40, (float)(a + 202)};
}

// The ball in a well of its own, with its paddles, pieces and settings.
class BallField : public testing::Test {
protected:
    BallMedia media;
    Paddle paddle;
    Bucket bucket;
    Tetrad tetrad;
    Tetrad next;
    Option opt;
    Ball ball;

    void Rules(int ballstack, int balltetrad, int stackball, int tetradball)
    {
        opt.ruleballstack = ballstack;
        opt.ruleballtetrad = balltetrad;
        opt.rulestackball = stackball;
        opt.ruletetradball = tetradball;
    }

    // A flying ball at (bx, by): its launch is past.
    void Aim(float bx, float by, float heading, float pps)
    {
        ball.x = bx;
        ball.y = by;
        ball.angle = heading;
        ball.speed = pps;
        ball.startspeed = pps;
        ball.state = 1;
        ball.bounces = 0;
        ball.lastmove = get_ticks();
        ball.launch = ball.lastmove - 1;
        ball.visible = true;
        ball.reacted = false;
    }

    int Step(Uint32 ms)
    {
        ticks_advance(ms);
        return ball.Move(&paddle, &bucket, &tetrad, &next, &opt);
    }
};

#endif
