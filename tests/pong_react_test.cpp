/*
 * Runs the ball against the stack and the falling piece and checks what each contact does under
 * the rules in force. A table drives most of it: the loop sets up well, piece, rules and ball for
 * a case, makes one 100 ms step, then compares the whole well, the piece, the preview and the
 * ball. Random relaunches become predictable by working out the launch from a fixed seed and
 * seeding again just before the step. The remaining tests cover two steps in a row, the rule that
 * replaces the piece, and reaction calls with arguments a step does not produce.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "ball_fixture.h"
#include "harness.h"
#include "option/option.h"
#include "pong/pong.h"
#include "sheet_fixture.h"
#include "tetris/tetris.h"

namespace {

typedef std::vector<std::pair<int, int>> Cells;   // cell index, value
typedef std::vector<int> Blocks;                    // piece entries, entry 0 first

const unsigned SEED = 4242;

std::string blocks_of(Tetrad& t)
{
    std::string s;
    for (int i = 0; i < t.count; i++)
        s += (i ? " " : "") + std::to_string(t.block[i]);
    return s;
}

std::string blocks_of(const Blocks& b)
{
    std::string s;
    for (size_t i = 0; i < b.size(); i++)
        s += (i ? " " : "") + std::to_string(b[i]);
    return s;
}

class ReactTest : public BallField {
protected:
    void SetUp() override
    {
        // At 168 the paddle's hit range is 160 to 200, so the ball in the bottom cases, at x 132,
        // finds no paddle and is lost unless a rule saves it.
        paddle.MoveX(40);   // top and bottom paddles at 168..199
        bucket.Init(0);
        tetrad.Init(0);
        tetrad.count = 0;
        next.Init(2);
    }

    void Piece(const Blocks& b)
    {
        // Init comes first because it makes a whole piece with a random colour, which the lines
        // below override. Colour 3 makes landed blocks read 19 (16 + 3). Entry 0 is the block the
        // piece turns about, so the order of b matters, and b must not exceed TETRAD_MAX_BLOCKS
        // entries.
        tetrad.Init(0);
        tetrad.count = (int)b.size();
        for (size_t i = 0; i < b.size(); i++)
            tetrad.block[i] = b[i];
        tetrad.colour = 3;
        tetrad.moves = 0;
    }
};

// MOVED: no reaction, the ball took its step. KEPT: a reaction, and the ball stays where the step
// began. RELAUNCHED: a reaction that put the ball at a new launch position.
enum { MOVED, KEPT, RELAUNCHED };
const float LAUNCH_HEADING = -1000;     // the fresh launch's heading
const float LAUNCH_REFLECTED = -2000;   // the same after a side-1 bounce

}  // namespace

// One 100 ms step of a ball whose tentative position meets the stack or
// the piece. Cells of the ball's 2x2 group: f, f+1, f+10, f+11. The ball
// at (156, 76) heading 80 at speed 10 moves to (156.17, 75.02), cell 44.
TEST_F(ReactTest, ContactsFollowTheRulesInForce)
{
    // The first case traced: from (126, 51) heading 100 the tentative position is (125.83, 50.02),
    // which is column 0, row 1, cell 10. The 17 there turns the heading to 360 - 100 = 260. The
    // ball also overlaps 11 and 21 of the piece, but the bounce has used up the step's one
    // reaction.
    struct Case {
        const char* what;
        // x 192 is column 9. At (192, 100) the ball is in cell 79, where f + 1 = 80 and f + 11 =
        // 90 lie at the left edge of later rows, so they have to be skipped although that case
        // fills both.
        float x, y, angle, speed;
        // Cell values are a colour plus flags, 16 for placed and 32 for breaking: 17 is a placed
        // block of colour 1, 49 the same block breaking, 1 a block of starting junk.
        Cells stack;
        Blocks piece;
        // Counting from 0, ballstack is ignore, break, clear line, kill, join; balltetrad is
        // ignore, push, rotate, break, drop, replace, join; stackball and tetradball are ignore,
        // bounce, relaunch the ball.
        int ballstack, balltetrad, stackball, tetradball;
        // 0 is a lost ball, 1 one in play, 2 a bounce. For a ball past the bottom, a bounce gives
        // 2 and a relaunch 1, while breaking a block leaves it at 0.
        int result;
        int ball;
        float angle_after;
        // A join writes 16 to the ball's cell or, if that is taken, to the first free one stepping
        // back from the contact; heading up that is 44, 54, 64. These are plain index steps, so a
        // step right from column 9 goes from 49 to 50 in the next row. A search that leaves the
        // well adds nothing.
        Cells well_after;       // the cells that change, with their new values
        Blocks piece_after;     // empty: as before
        // True when a push down is blocked or a drop ends. The blocks are then also written to the
        // well: {44, 43, 45, 34} dropped 15 rows becomes {194, 193, 195, 184}, each cell 19.
        bool landed;
    } cases[] = {
        {"stack bounces ball; the piece test of the step has no effect",
         126, 51, 100, 10, {{10, 17}}, {11, 12, 21, 22}, 0, 3, 1, 1,
         2, KEPT, 260, {}, {}, false},
        {"ball breaks stack, keeps its heading",
         126, 51, 100, 10, {{10, 17}}, {}, 1, 0, 0, 0,
         1, KEPT, 100, {{10, 49}}, {}, false},
        {"a breaking block is passed through",
         126, 51, 100, 10, {{10, 49}}, {}, 1, 0, 1, 0,
         1, MOVED, 100, {}, {}, false},
        {"all rules ignore: through stack and piece",
         126, 51, 100, 10, {{10, 17}}, {11, 12, 21, 22}, 0, 0, 0, 0,
         1, MOVED, 100, {}, {}, false},
        {"column 9: the next row's first cells are no neighbours",
         192, 100, 300, 0, {{80, 17}}, {90, 91, 92, 93}, 1, 3, 1, 1,
         1, MOVED, 300, {}, {}, false},
        {"row 19, cell 190: no cells below to test, though past the well is not empty",
         126, 192, 180, 10, {}, {}, 0, 0, 1, 1,
         1, MOVED, 180, {}, {}, false},
        {"the top-left corner tests cell 0",
         120, 40, 100, 0, {{0, 17}}, {}, 0, 0, 1, 0,
         2, KEPT, 260, {}, {}, false},
        {"ball joins stack in its own free cell",
         156, 76, 80, 10, {{45, 17}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {{44, 16}}, {}, false},
        {"ball joins stack heading up: first free cell below",
         156, 76, 80, 10, {{44, 17}, {54, 18}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {{64, 16}}, {}, false},
        {"ball joins stack: the column is full to the bottom, nothing added",
         156, 180, 80, 10, {{174, 17}, {184, 17}, {194, 17}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {}, false},
        {"ball joins stack heading left from column 9: into the next row",
         192, 76, 180, 0, {{49, 17}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {{50, 16}}, {}, false},
        {"ball joins stack heading down: first free cell above",
         156, 76, 260, 10, {{44, 17}, {54, 17}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {{34, 16}}, {}, false},
        {"ball joins stack heading right from column 0: back into the row above",
         120, 76, 350, 10, {{41, 17}, {40, 17}, {39, 17}}, {}, 4, 0, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {{38, 16}}, {}, false},
        {"ball joins stack, stack bounces the fresh launch",
         156, 76, 80, 10, {{45, 17}}, {}, 4, 0, 1, 0,
         2, RELAUNCHED, LAUNCH_REFLECTED, {{44, 16}}, {}, false},
        {"ball clears line 12, whatever it held",
         156, 140, 80, 10, {{120, 17}, {121, 49}, {122, 1}, {124, 18}, {130, 19}}, {}, 2, 0, 0, 0,
         1, KEPT, 80,
         {{120, 48}, {121, 48}, {122, 48}, {123, 48}, {124, 48},
          {125, 48}, {126, 48}, {127, 48}, {128, 48}, {129, 48}},
         {}, false},
        {"ball kills stack",
         156, 76, 80, 10, {{44, 17}, {150, 20}, {199, 1}, {60, 49}}, {}, 3, 0, 0, 0,
         1, KEPT, 80, {{44, 49}, {150, 52}, {199, 33}}, {}, false},
        {"stack kills ball",
         156, 76, 80, 10, {{44, 17}}, {}, 0, 0, 2, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {}, false},
        {"ball pushes piece up",
         156, 76, 80, 10, {}, {44, 43, 45, 34}, 0, 1, 0, 0,
         1, KEPT, 80, {}, {34, 33, 35, 24}, false},
        {"ball pushes piece down",
         156, 76, 280, 10, {}, {54, 53, 55, 64}, 0, 1, 0, 0,
         1, KEPT, 280, {}, {64, 63, 65, 74}, false},
        {"ball pushes piece right",
         156, 76, 10, 10, {}, {55, 65, 75, 85}, 0, 1, 0, 0,
         1, KEPT, 10, {}, {56, 66, 76, 86}, false},
        {"ball pushes piece left",
         156, 76, 170, 10, {}, {54, 64, 74, 84}, 0, 1, 0, 0,
         1, KEPT, 170, {}, {53, 63, 73, 83}, false},
        {"a push against the top does nothing, but the ball stops",
         156, 44, 80, 10, {}, {4, 3, 5, 14}, 0, 1, 0, 0,
         1, KEPT, 80, {}, {}, false},
        {"a blocked push down lands the piece",
         156, 180, 280, 10, {}, {184, 194, 185, 195}, 0, 1, 0, 0,
         1, KEPT, 280, {{184, 19}, {194, 19}, {185, 19}, {195, 19}}, {}, true},
        {"ball rotates piece clockwise",
         156, 76, 80, 10, {}, {45, 44, 46, 55}, 0, 2, 0, 0,
         1, KEPT, 80, {}, {45, 35, 55, 44}, false},
        {"ball breaks the touched block of the piece",
         156, 76, 80, 10, {}, {45, 44, 46, 55}, 0, 3, 0, 0,
         1, KEPT, 80, {}, {45, 46, 55}, false},
        {"ball drops piece: it lands at the bottom",
         156, 76, 80, 10, {}, {44, 43, 45, 34}, 0, 4, 0, 0,
         1, KEPT, 80, {{194, 19}, {193, 19}, {195, 19}, {184, 19}}, {194, 193, 195, 184}, true},
        {"ball joins piece in its own free cell",
         156, 76, 80, 10, {}, {45, 46, 55, 56}, 0, 6, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {45, 46, 55, 56, 44}, false},
        {"ball joins piece heading up: first cell below it does not hold",
         156, 76, 80, 10, {}, {44, 54, 45, 55}, 0, 6, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {44, 54, 45, 55, 64}, false},
        {"ball joins piece heading down: first cell above it does not hold",
         156, 76, 260, 10, {}, {54, 44, 45, 55}, 0, 6, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {54, 44, 45, 55, 34}, false},
        {"ball joins piece heading right from column 0: back into the row above",
         120, 76, 350, 10, {}, {41, 40, 39, 29}, 0, 6, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {41, 40, 39, 29, 38}, false},
        {"ball joins a piece of eight: nothing added",
         156, 76, 80, 10, {}, {44, 45, 46, 47, 54, 55, 56, 57}, 0, 6, 0, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {}, false},
        {"ball joins piece, piece bounces the fresh launch",
         156, 76, 80, 10, {}, {45, 46, 55, 56}, 0, 6, 0, 1,
         2, RELAUNCHED, LAUNCH_REFLECTED, {}, {45, 46, 55, 56, 44}, false},
        {"piece bounces ball",
         156, 76, 80, 10, {}, {45, 46, 55, 56}, 0, 0, 0, 1,
         2, KEPT, 280, {}, {}, false},
        {"piece kills ball",
         156, 76, 80, 10, {}, {45, 46, 55, 56}, 0, 0, 0, 2,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {}, false},
        {"an ignored stack contact leaves the piece its turn",
         156, 76, 80, 10, {{44, 17}}, {45, 46, 55, 56}, 0, 3, 0, 0,
         1, KEPT, 80, {}, {46, 55, 56}, false},
        {"one reaction per step: the stack's comes first",
         156, 76, 80, 10, {{44, 17}}, {45, 46, 55, 56}, 1, 3, 0, 1,
         1, KEPT, 80, {{44, 49}}, {}, false},
        {"lost past the bottom, saved by a stack bounce",
         132, 191.5f, 270, 10, {{191, 17}}, {}, 0, 0, 1, 0,
         2, KEPT, 270, {}, {}, false},
        {"lost past the bottom: breaking a block does not save it",
         132, 191.5f, 270, 10, {{191, 17}}, {}, 1, 0, 0, 0,
         0, KEPT, 270, {{191, 49}}, {}, false},
        {"lost past the bottom, relaunched by the stack",
         132, 191.5f, 270, 10, {{191, 17}}, {}, 0, 0, 2, 0,
         1, RELAUNCHED, LAUNCH_HEADING, {}, {}, false},
        {"lost past the bottom, saved by a piece bounce",
         132, 191.5f, 270, 10, {}, {191, 192, 193, 194}, 0, 0, 0, 1,
         2, KEPT, 270, {}, {}, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bucket.Init(0);
        // 19 would read as a placed block if the test of the ball's neighbours ran past cell 199
        // into the row bounds. The case in cell 190 relies on this, as f + 10 is 200 there.
        bucket.fullTop = 19;
        bucket.fullBottom = 0;
        for (const auto& v : c.stack)
            bucket.cell[v.first] = v.second;
        Piece(c.piece);
        next.Init(2);
        int nextBefore[TETRAD_MAX_BLOCKS];
        memcpy(nextBefore, next.block, sizeof(nextBefore));
        Rules(c.ballstack, c.balltetrad, c.stackball, c.tetradball);
        Aim(c.x, c.y, c.angle, c.speed);

        int want[WELL_CELLS];
        memcpy(want, bucket.cell, sizeof(want));
        // The table lists only the changes; every other cell is expected to keep its value from
        // the copy.
        for (const auto& v : c.well_after)
            want[v.first] = v.second;

        Launch launch = launch_from(SEED);
        // Seeded after the pieces are made, since Init draws random numbers too; a relaunch then
        // takes the same numbers the expected launch was worked out from.
        srand(SEED);
        EXPECT_EQ(Step(100), c.result);

        for (int i = 0; i < WELL_CELLS; i++)
            EXPECT_EQ(bucket.cell[i], want[i]) << "cell " << i;
        EXPECT_EQ(blocks_of(tetrad), blocks_of(c.piece_after.empty() ? c.piece : c.piece_after));
        EXPECT_EQ(tetrad.landed, c.landed);
        EXPECT_EQ(next.type, 2);
        EXPECT_EQ(memcmp(nextBefore, next.block, sizeof(nextBefore)), 0);

        float angle = c.angle_after;
        if (angle == LAUNCH_HEADING)
            angle = launch.angle;
        else if (angle == LAUNCH_REFLECTED)
            angle = 360 - launch.angle;
        EXPECT_FLOAT_EQ(ball.angle, angle);

        switch (c.ball) {
        case MOVED:
            EXPECT_FALSE(ball.reacted);
            EXPECT_NEAR(hypotf(ball.x - c.x, ball.y - c.y), c.speed / 10, 1e-4f);
            break;
        case KEPT:
            EXPECT_TRUE(ball.reacted);
            EXPECT_EQ(ball.x, c.x);
            EXPECT_EQ(ball.y, c.y);
            break;
        case RELAUNCHED:
            EXPECT_TRUE(ball.reacted);
            EXPECT_EQ(ball.x, launch.x);
            EXPECT_EQ(ball.y, launch.y);
            EXPECT_EQ(ball.launch, get_ticks() + 500);
            break;
        }
    }
}

// The second step after a ball broke a block flies on through it.
TEST_F(ReactTest, BrokenBlockIsFlownThroughNextStep)
{
    Rules(1, 0, 0, 0);
    bucket.cell[10] = 17;
    Aim(126, 51, 100, 10);
    EXPECT_EQ(Step(100), 1);
    EXPECT_EQ(ball.x, 126.0f);
    // The block is still in its cell, only flagged, so the next step passes because of the flag
    // and not because the cell is empty.
    EXPECT_TRUE(bucket.IsBreaking(10));
    EXPECT_EQ(Step(100), 1);
    EXPECT_FALSE(ball.reacted);
    EXPECT_LT(ball.x, 126.0f);
    EXPECT_LT(ball.y, 51.0f);
}

TEST_F(ReactTest, KillTetradBringsInThePreviewAndDrawsANewOne)
{
    Rules(0, 5, 0, 0);
    Piece({45, 46, 55, 56});
    next.Init(3);

    srand(SEED);
    // The expected draws in order: the colour of the old preview as it comes in, the type of the
    // new preview, then its colour. The number after them shows that the reaction draws exactly
    // three.
    int colour = rand() % 6 + 1;
    int type = rand() % 7;
    int nextColour = rand() % 6 + 1;
    int after = rand();

    Aim(156, 76, 80, 10);
    srand(SEED);
    EXPECT_EQ(Step(100), 1);
    EXPECT_EQ(rand(), after);
    EXPECT_EQ(tetrad.type, 3);
    EXPECT_EQ(blocks_of(tetrad), "5 4 6 16");
    EXPECT_EQ(tetrad.colour, colour);
    EXPECT_FALSE(tetrad.landed);
    EXPECT_EQ(next.type, type);
    EXPECT_EQ(next.colour, nextColour);
    EXPECT_EQ(ball.x, 156.0f) << "the ball stops";
}

// Calls as the contact procedure never makes them.
TEST_F(ReactTest, DirectCalls)
{
    Aim(150, 100, 80, 10);

    // A ball cell after the touched one turns the piece the other way.
    Rules(0, 2, 0, 0);
    Piece({45, 44, 46, 55});
    Tetrad turned;
    turned.Init(0);
    memcpy(turned.block, tetrad.block, sizeof(turned.block));
    // Rotate itself supplies the expected blocks, so the check is about the direction chosen. In a
    // step the ball's cell is the lowest of its 2x2 group and cannot come after the touched one,
    // hence the direct call with 50 against 45.
    turned.Rotate(&bucket, false);
    ball.ReactWithTetrad(50, 45, 1, &tetrad, &next, &bucket, &opt);
    EXPECT_EQ(blocks_of(tetrad), blocks_of(turned));
    EXPECT_TRUE(ball.reacted);

    // Once a contact has taken effect, later ones do nothing.
    Rules(3, 3, 1, 1);
    bucket.cell[44] = 17;
    ball.angle = 80;
    // The flag is still set from the rotation above, which is what this block tests, so it must
    // not be reset here.
    ball.ReactWithStack(44, 44, 1, &bucket, &opt);
    ball.ReactWithTetrad(45, 45, 1, &tetrad, &next, &bucket, &opt);
    EXPECT_EQ(bucket.cell[44], 17);
    EXPECT_EQ(blocks_of(tetrad), blocks_of(turned));
    EXPECT_EQ(ball.angle, 80.0f);
    EXPECT_TRUE(ball.reacted);

    // Two ignore rules leave the flag clear.
    Rules(0, 0, 0, 0);
    ball.reacted = false;
    ball.ReactWithStack(44, 44, 1, &bucket, &opt);
    ball.ReactWithTetrad(45, 45, 1, &tetrad, &next, &bucket, &opt);
    EXPECT_FALSE(ball.reacted);

    // A line to clear outside the well clears nothing.
    Rules(2, 0, 0, 0);
    // -1 and -5 matter because dividing them by 10 gives 0 in C++, which would pass for row 0; 205
    // gives row 20, past the grid. Cell 44 keeps its 17 from above.
    for (int hit : {-1, -5, 200, 205}) {
        ball.reacted = false;
        ball.ReactWithStack(0, hit, 1, &bucket, &opt);
        for (int i = 0; i < WELL_CELLS; i++)
            ASSERT_EQ(bucket.cell[i], i == 44 ? 17 : 0) << hit << ": cell " << i;
    }

    // Joining without a side to step back from: a free ball cell takes the
    // block, a taken one adds nothing; the ball is relaunched either way.
    Rules(4, 6, 0, 0);
    for (int side : {0, 5}) {
        ball.reacted = false;
        ball.ReactWithStack(44, 44, side, &bucket, &opt);
        EXPECT_EQ(bucket.cell[44], 17);
        EXPECT_EQ(ball.y, 40.0f);
        ball.reacted = false;
        ball.ReactWithStack(43, 44, side, &bucket, &opt);
        EXPECT_EQ(bucket.cell[43], 16);
        bucket.cell[43] = 0;
        ball.reacted = false;
        std::string before = blocks_of(tetrad);
        // 45 is entry 0 of the piece, so the ball's cell is taken and there is no direction in
        // which to look further.
        ball.ReactWithTetrad(45, 45, side, &tetrad, &next, &bucket, &opt);
        EXPECT_EQ(blocks_of(tetrad), before);
    }

    // Joining from a ball cell at the well's edges, stepping out of it.
    bucket.Init(0);
    for (int c = 0; c < 10; c++)
        bucket.cell[c] = 17;
    // Rule 4 is still in force from the block above. With row 0 full, the search runs from 9 down
    // to 0 and then leaves the well at -1, so no block is added.
    ball.reacted = false;
    ball.ReactWithStack(9, 9, 3, &bucket, &opt);   // steps back left through row 0
    for (int c = 0; c < WELL_CELLS; c++)
        ASSERT_EQ(bucket.cell[c], c < 10 ? 17 : 0) << c;
}
