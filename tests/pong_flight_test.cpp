// Random play: the ball flies over random stacks and pieces under every
// combination of rules, with random time steps up to long stalls, while
// the pieces fall, move, land and break rows as in the game. After every
// step the ball, the well and the pieces must be sound.
//
// KLOB_FLIGHT_SEED picks the run, KLOB_FLIGHT_STEPS the number of steps per
// rule combination; a failure names the seed that reproduces it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "harness.h"
#include "option/option.h"
#include "pong/pong.h"
#include "sheet_fixture.h"
#include "tetris/tetris.h"

namespace {

const unsigned DEFAULT_SEED = 1;
const unsigned DEFAULT_STEPS = 400;

unsigned env_or(const char* name, unsigned fallback)
{
    const char* v = getenv(name);
    return v && *v ? (unsigned)strtoul(v, nullptr, 10) : fallback;
}

// 0, or a colour with the placed flag (16..22) or without it (starting
// junk, 1..6), either with the breaking flag 32.
bool legal_cell(int v)
{
    if (v == 0)
        return true;
    if (v & ~(CELL_BREAKING | CELL_PLACED | CELL_COLOUR))
        return false;
    int base = v & ~CELL_BREAKING;
    return (base >= 1 && base <= 6) || (base >= 16 && base <= 22);
}

// The row bounds sit just past the cells, where a write beyond the grid
// would land without any sanitizer noticing.
std::string check_well(Bucket& bucket)
{
    for (int i = 0; i < WELL_CELLS; i++)
        if (!legal_cell(bucket.cell[i]))
            return "cell " + std::to_string(i) + " holds " + std::to_string(bucket.cell[i]);
    if (bucket.fullTop < 0 || bucket.fullTop >= WELL_ROWS || bucket.fullBottom < 0 ||
        bucket.fullBottom >= WELL_ROWS)
        return "completed rows " + std::to_string(bucket.fullTop) + ".." +
               std::to_string(bucket.fullBottom);
    return "";
}

std::string check_piece(Tetrad& t, const char* which)
{
    if (t.count < 0 || t.count > TETRAD_MAX_BLOCKS)
        return std::string(which) + " has " + std::to_string(t.count) + " blocks";
    for (int i = 0; i < t.count; i++) {
        if (t.block[i] < 0 || t.block[i] >= WELL_CELLS)
            return std::string(which) + " entry " + std::to_string(i) + " is " +
                   std::to_string(t.block[i]);
        for (int j = 0; j < i; j++)
            if (t.block[i] == t.block[j])
                return std::string(which) + " holds " + std::to_string(t.block[i]) + " twice";
    }
    return "";
}

std::string check_ball(Ball& ball, int result)
{
    if (result < 0 || result > 2 || ball.state != result)
        return "step returned " + std::to_string(result) + " with state " +
               std::to_string(ball.state);
    if (result != 0 && !(ball.x >= 120 && ball.x <= 192 && ball.y >= 40 && ball.y <= 192))
        return "ball in play at (" + std::to_string(ball.x) + ", " + std::to_string(ball.y) + ")";
    if (ball.bounces < 0)
        return "bounces " + std::to_string(ball.bounces);
    if (ball.speed >= 258)
        return "speed " + std::to_string(ball.speed);
    return "";
}

std::string blocks_of(Tetrad& t)
{
    std::string s = "piece {";
    for (int i = 0; i < t.count && i < TETRAD_MAX_BLOCKS; i++)
        s += (i ? " " : "") + std::to_string(t.block[i]);
    return s + "}";
}

std::string ball_of(Ball& ball)
{
    return "(" + std::to_string(ball.x) + ", " + std::to_string(ball.y) + ") heading " +
           std::to_string(ball.angle);
}

// The game's objects and what the play tick does with them.
struct Game {
    Paddle paddle;
    Bucket bucket;
    Tetrad tetrad;
    Tetrad next;
    Option opt;
    Ball ball;

    void NewPiece()
    {
        tetrad.Init(next.GetType());
        next.Init(rand() % 7);
    }

    // One gravity step with what follows a landing, in a timed game.
    void Gravity()
    {
        if (tetrad.MoveDown(&bucket))
            return;
        if (tetrad.GetMoves() == 0)
            bucket.StartOver();
        if (!bucket.IsBreaking())
            NewPiece();
    }

    // One key of the player, or none; returns what it did.
    const char* Player()
    {
        switch (rand() % 12) {
        case 0: tetrad.MoveLeft(&bucket); return "move left";
        case 1: tetrad.MoveRight(&bucket); return "move right";
        case 2: tetrad.Rotate(&bucket, true); return "rotation clockwise";
        case 3: tetrad.Rotate(&bucket, false); return "rotation counter-clockwise";
        }
        return "no key";
    }

    void Paddles()
    {
        switch (rand() % 8) {
        case 0: paddle.MoveX(rand() % 11 - 5); break;
        case 1: paddle.MoveY(rand() % 11 - 5); break;
        case 2: paddle.MouseMoved(rand() % 41 - 20, rand() % 41 - 20); break;
        case 3:
            if (rand() % 50 == 0)
                paddle.Init(rand() % 24, rand() % 44);
            break;
        }
    }

    // Now and then the ball is put anywhere in the well with any heading,
    // a few turns either way, so that contacts come from every cell and
    // side, not only along the paths flown from the launch corners.
    void Scatter()
    {
        ball.x = 120 + (float)(rand() % 7201) / 100;
        ball.y = 40 + (float)(rand() % 15201) / 100;
        ball.angle = (float)(rand() % 28801) / 10 - 1440;
        ball.lastmove = get_ticks();
        ball.launch = ball.lastmove - 1;
    }

    // Mostly a frame or two; now and then a hitch, or a stall of up to
    // two minutes; rarely a pause.
    void Time()
    {
        int roll = rand() % 1000;
        if (roll < 3) {
            ticks_advance((Uint32)(rand() % 120001));
        } else if (roll < 10) {
            ticks_advance((Uint32)(200 + rand() % 2000));
        } else if (roll == 999) {
            ticks_advance((Uint32)(rand() % 100000));
            ball.UpdateTime();
            ticks_advance(1);
        } else {
            ticks_advance((Uint32)(rand() % 40));
        }
    }
};

std::string check_pieces(Game& g)
{
    std::string fault = check_piece(g.tetrad, "piece");
    return fault.empty() ? check_piece(g.next, "next piece") : fault;
}

}  // namespace

TEST(BallFlight, RandomPlayKeepsBallWellAndPiecesSound)
{
    unsigned seed = env_or("KLOB_FLIGHT_SEED", DEFAULT_SEED);
    unsigned steps = env_or("KLOB_FLIGHT_STEPS", DEFAULT_STEPS);
    std::string rerun = " (rerun with KLOB_FLIGHT_SEED=" + std::to_string(seed) + ")";

    use_own_media_dir();
    copy_media_file("text.png");
    copy_media_file("textbox.png");
    write_pieces();
    SDL_Surface* screen = test_screen();

    Game g;
    srand(seed);
    ticks_set(0xFFFFFFFFu - 3600000u);   // the clock wraps an hour into the run
    g.bucket.Init(rand() % 21);
    g.tetrad.Init(rand() % 7);
    g.next.Init(rand() % 7);
    g.ball.Init(g.opt.GetSpeedBall());

    long lost = 0, bounced = 0, reactions = 0, rows = 0;
    for (int combo = 0; combo < 5 * 7 * 3 * 3; combo++) {
        g.opt.ruleballstack = combo % 5;
        g.opt.ruleballtetrad = combo / 5 % 7;
        g.opt.rulestackball = combo / 35 % 3;
        g.opt.ruletetradball = combo / 105 % 3;
        g.opt.ballspeedsup = rand() % 2;
        g.opt.speed = rand() % 3;
        if (rand() % 4 == 0)
            g.bucket.Init(rand() % 21);   // a new game's starting junk

        for (unsigned step = 0; step < steps; step++) {
            std::string where = "rules " + std::to_string(g.opt.ruleballstack) + "/" +
                                std::to_string(g.opt.ruleballtetrad) + "/" +
                                std::to_string(g.opt.rulestackball) + "/" +
                                std::to_string(g.opt.ruletetradball) + ", step " +
                                std::to_string(step) + ": ";

            if (rand() % 100 == 0)
                g.Scatter();
            g.Time();
            g.Paddles();
            std::string ball_before = ball_of(g.ball);
            std::string piece_before_step = blocks_of(g.tetrad);
            int r = g.ball.Move(&g.paddle, &g.bucket, &g.tetrad, &g.next, &g.opt);
            std::string fault = check_ball(g.ball, r);
            if (fault.empty())
                fault = check_well(g.bucket);
            if (fault.empty())
                fault = check_pieces(g);
            if (!fault.empty()) {
                ADD_FAILURE() << where << "after the ball step from " << ball_before << " over "
                              << piece_before_step << ": " << fault << rerun;
                return;
            }
            reactions += g.ball.reacted;
            if (r == 2)
                bounced++;

            if (r == 0) {
                lost++;
                g.ball.Init(g.opt.GetSpeedBall());
                if (rand() % 2) {   // the marathon penalty
                    g.tetrad.MoveUp(&g.bucket);
                    g.bucket.AddJunk();
                    g.Gravity();
                }
            }
            if (rand() % 6 == 0)
                g.Gravity();
            fault = check_pieces(g);
            if (!fault.empty()) {
                ADD_FAILURE() << where << "after gravity: " << fault << rerun;
                return;
            }
            std::string piece_before = blocks_of(g.tetrad);
            const char* key = g.Player();
            fault = check_pieces(g);
            if (!fault.empty()) {
                ADD_FAILURE() << where << "after the player's " << key << " of " << piece_before
                              << ": " << fault << rerun;
                return;
            }
            if (g.tetrad.HasLanded() && !g.bucket.IsBreaking())
                g.NewPiece();

            if (g.bucket.IsBreaking() || step % 8 == 0)
                rows += g.bucket.Draw(screen);
            g.paddle.Draw(screen);
            g.ball.Draw(screen);

            fault = check_well(g.bucket);
            if (fault.empty())
                fault = check_pieces(g);
            if (!fault.empty()) {
                ADD_FAILURE() << where << "after drawing: " << fault << rerun;
                return;
            }
        }
    }

    // The run met what it is meant to cover.
    if (steps >= DEFAULT_STEPS) {
        EXPECT_GT(lost, 0) << rerun;
        EXPECT_GT(bounced, 0) << rerun;
        EXPECT_GT(reactions, 0) << rerun;
        EXPECT_GT(rows, 0) << "no row was ever removed" << rerun;
    }
    printf("%ld lost, %ld bounced, %ld reactions, %ld rows removed\n", lost, bounced, reactions,
           rows);
}
