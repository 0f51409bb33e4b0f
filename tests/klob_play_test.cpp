// The play tick, driven frame by frame through the real shell: the piece
// keys and their step counts, gravity and landing, line breaks and their
// points, the ball's outcomes, overflows, time up, pauses, rule changes and
// the screenshot key.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell_driver.h"

namespace {

const Uint32 NEVER = 0x7fffffff;

std::string score_text(long score)
{
    char s[32];
    snprintf(s, sizeof(s), "%08li", score);
    return s;
}

class Play : public ShellTest {
protected:
    EffectWatch fx;

    void SetUp() override
    {
        ShellTest::SetUp();
        fx.Open();
    }

    void TearDown() override
    {
        fx.Close();
        ShellTest::TearDown();
    }

    // A fresh run of the shell without the settings the last one saved.
    void Restart()
    {
        TearDown();
        remove("klob-config");
        g = GameShell();
        StartShell();
        fx.Open();
    }

    // The ball waits at its launch place for good (until it is launched
    // anew), so that it neither scores nor touches the piece.
    void HoldBall() { g.ball->launch = NEVER; }

    // Sets the mode on the title screen, then starts a game with ESC and
    // runs the tick that sets it up.
    void StartGame(bool timed = false, Uint32 limit = TIME_LIMIT_5)
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        if (timed == g.marathonMode) {
            g.mainMenu->SetChoice(4);
            Press(SDLK_RETURN);
            Frame();
        }
        for (int i = 0; i < 3 && timed && g.timeLimit != limit; i++) {
            g.mainMenu->SetChoice(5);
            Press(SDLK_RETURN);
            Frame();
        }
        ASSERT_EQ(g.marathonMode, !timed);
        if (timed) {
            ASSERT_EQ(g.timeLimit, limit);
        }
        HoldBall();
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_TRUE(g.inGame);
        ASSERT_EQ(g.state, PLAY_SCREEN);
    }

    // Gravity is not due again until a test makes it so.
    void NoGravity() { g.lastDrop = NEVER; }
    void GravityDue() { g.lastDrop = get_ticks() - g.fallDelay; }

    // The falling piece as type with the given blocks, entry 0 first.
    void Place(int type, std::initializer_list<int> cells)
    {
        g.tetrad->Init(type);
        int n = 0;
        for (int c : cells)
            g.tetrad->block[n++] = c;
        g.tetrad->count = n;
    }

    std::vector<int> Blocks()
    {
        return std::vector<int>(g.tetrad->block, g.tetrad->block + g.tetrad->count);
    }

    static std::vector<int> Shifted(const std::vector<int>& cells, int step)
    {
        std::vector<int> out;
        for (int c : cells)
            out.push_back(c + step);
        return out;
    }

    void ClearWell() { memset(g.bucket->cell, 0, sizeof(g.bucket->cell)); }

    // Row r filled with landed blocks, except the columns in gaps.
    void FillRow(int r, std::initializer_list<int> gaps)
    {
        for (int c = 0; c < WELL_COLUMNS; c++) {
            bool gap = false;
            for (int x : gaps)
                gap = gap || x == c;
            g.bucket->cell[r * WELL_COLUMNS + c] = gap ? 0 : (3 | CELL_PLACED);
        }
    }

    int Filled()
    {
        int n = 0;
        for (int v : g.bucket->cell)
            n += v != 0;
        return n;
    }

    bool AllBreaking()
    {
        for (int v : g.bucket->cell)
            if (v != 0 && !(v & CELL_BREAKING))
                return false;
        return true;
    }

    // Runs 16 ms frames until a frame's well drawing removed lines or a
    // second has gone; the number removed.
    int FramesUntilLines()
    {
        for (int i = 0; i < 60; i++) {
            Frame();
            if (g.lines != 0)
                return g.lines;
        }
        return 0;
    }

    // The bottom n rows completed and breaking, as a landing leaves them.
    void BreakRows(int n)
    {
        for (int r = WELL_ROWS - n; r < WELL_ROWS; r++)
            for (int c = 0; c < WELL_COLUMNS; c++)
                g.bucket->AddBlock(r * WELL_COLUMNS + c, 2);
    }

    // Sends the ball up past the top edge, where the paddle is not.
    void LoseBall()
    {
        g.paddle->x = WELL_X;
        g.paddle->sizex = 4;
        g.ball->x = 184;
        g.ball->y = WELL_Y;
        g.ball->angle = 90;
        g.ball->launch = 0;
        g.ball->lastmove = get_ticks();
    }

    // Sends the ball up into the top paddle.
    void BounceBall()
    {
        LoseBall();
        g.ball->x = 136;
    }

    // The well full but for column 0 from row 2 down, a fresh piece at
    // the entry that cannot move down.
    void FullWell()
    {
        ClearWell();
        for (int r = 2; r < WELL_ROWS; r++)
            FillRow(r, {0});
        g.tetrad->Init(2);
    }
};

}  // namespace

TEST_F(Play, ANewGameStartsItsClocksAndScoreFromNothing)
{
    const struct {
        bool timed;
        Uint32 limit;
    } cases[] = {{false, TIME_LIMIT_5}, {true, TIME_LIMIT_2}, {true, TIME_LIMIT_5}, {true, TIME_LIMIT_10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timed ? "timed " : "marathon ") + std::to_string(c.limit));
        Restart();
        g.score = 4321;
        g.fallDelay = 700;
        StartGame(c.timed, c.limit);
        Uint32 t = get_ticks();
        EXPECT_EQ(g.score, 0);
        EXPECT_EQ(g.gameStart, t);
        EXPECT_EQ(g.deadline, t + c.limit);
        EXPECT_EQ(g.pausedElapsed, 0u);
        EXPECT_EQ(g.messageShownAt, t);
        EXPECT_STREQ(g.messageText->text, "Welcome to KLOB!");
        EXPECT_EQ(g.fallDelay, 700u) << "a speed-up carries over into the next game";
        EXPECT_STREQ(g.scoreText->text, "00000000");
    }
}

TEST_F(Play, PieceKeysMoveAndRotateByTheirBindings)
{
    enum Act { NONE, SHIFT, CW, CCW, PAUSE };
    const struct {
        const char* name;
        int keys[KEY_BINDINGS];   // 0: the defaults
        SDLKey press;
        Act act;
        int step;
    } cases[] = {
        {"left", {0}, SDLK_LEFT, SHIFT, -1},
        {"right", {0}, SDLK_RIGHT, SHIFT, 1},
        {"down", {0}, SDLK_DOWN, SHIFT, 10},
        {"clockwise", {0}, SDLK_UP, CW, 0},
        {"counter-clockwise", {0}, SDLK_SPACE, CCW, 0},
        {"unbound key", {0}, SDLK_b, NONE, 0},
        {"rebound left", {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e}, SDLK_a, SHIFT, -1},
        {"rebound down", {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e}, SDLK_s, SHIFT, 10},
        {"rebound counter-clockwise", {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e}, SDLK_e, CCW, 0},
        {"old binding no longer moves", {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e}, SDLK_LEFT, NONE, 0},
        {"right wins over left", {SDLK_x, SDLK_x, SDLK_DOWN, SDLK_UP, SDLK_SPACE}, SDLK_x, SHIFT, 1},
        {"left wins over down", {SDLK_x, SDLK_RIGHT, SDLK_x, SDLK_UP, SDLK_SPACE}, SDLK_x, SHIFT, -1},
        {"clockwise wins", {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_z, SDLK_z}, SDLK_z, CW, 0},
        {"ESC wins over a binding", {SDLK_ESCAPE, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE},
         SDLK_ESCAPE, PAUSE, 0},
    };
    StartGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (g.state != PLAY_SCREEN)
            StartGame();
        if (c.keys[0])
            memcpy(g.opt->keys, c.keys, sizeof(c.keys));
        else
            g.opt->DefaultControls();
        ClearWell();
        NoGravity();
        Place(2, {45, 44, 46, 54});
        std::vector<int> before = Blocks();
        std::vector<int> expected = Shifted(before, c.step);
        if (c.act == CW || c.act == CCW) {
            Tetrad ref;
            ref.Init(2);
            memcpy(ref.block, g.tetrad->block, sizeof(ref.block));
            ref.count = g.tetrad->count;
            ASSERT_TRUE(ref.Rotate(g.bucket, c.act == CW));
            expected.assign(ref.block, ref.block + ref.count);
            ASSERT_NE(expected, before);
        }
        fx.Clear(CHANNEL_INTERFACE);
        Press(c.press);
        Release(c.press);
        Frame();
        EXPECT_EQ(Blocks(), expected);
        EXPECT_EQ(g.tetrad->GetMoves(), c.act == NONE || c.act == PAUSE ? 0 : 1);
        EXPECT_EQ(g.state, c.act == PAUSE ? TITLE_SCREEN : PLAY_SCREEN);
        Mix_Chunk* sound = fx.Last(CHANNEL_INTERFACE);
        switch (c.act) {
        case SHIFT:
            EXPECT_EQ(sound, c.step == 10 ? nullptr : tick);
            break;
        case CW:
        case CCW:
            EXPECT_TRUE(sound == rotate1 || sound == rotate2);
            break;
        case PAUSE:
            EXPECT_EQ(sound, toing);
            break;
        case NONE:
            EXPECT_EQ(sound, nullptr);
            break;
        }
    }
}

TEST_F(Play, BlockedMovesStayPutAndAreSilent)
{
    StartGame();
    NoGravity();
    const struct {
        const char* name;
        SDLKey key;
        std::vector<int> cells;
        int blocker;   // a stack cell, -1 for none
    } cases[] = {
        {"left wall", SDLK_LEFT, {41, 40, 42, 50}, -1},
        {"right wall", SDLK_RIGHT, {48, 47, 49, 57}, -1},
        {"stack on the left", SDLK_LEFT, {45, 44, 46, 54}, 53},
        {"stack on the right", SDLK_RIGHT, {45, 44, 46, 54}, 47},
        {"counter-clockwise out of the top", SDLK_SPACE, {4, 3, 5, 6}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWell();
        if (c.blocker >= 0)
            g.bucket->cell[c.blocker] = 1 | CELL_PLACED;
        g.tetrad->Init(6);
        std::copy(c.cells.begin(), c.cells.end(), g.tetrad->block);
        fx.Clear(CHANNEL_INTERFACE);
        Tap(c.key);
        Frame();
        EXPECT_EQ(Blocks(), c.cells);
        EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), nullptr);
        EXPECT_EQ(g.tetrad->GetMoves(), 0);
    }
}

// The first move-key event after a release moves one step; a repeated one
// a step for every whole 20 ms of the previous frame, at least one.
TEST_F(Play, RepeatedMoveKeysStepByThePreviousFrame)
{
    enum Before { HELD, KEY_RELEASE, JOY_RELEASE };
    const struct {
        const char* name;
        Before before;
        Uint32 previousFrame;
        int steps;
    } cases[] = {
        {"held, 16 ms frame", HELD, 16, 1},
        {"held, 20 ms frame", HELD, 20, 1},
        {"held, 39 ms frame", HELD, 39, 1},
        {"held, 40 ms frame", HELD, 40, 2},
        {"held, 79 ms frame", HELD, 79, 3},
        {"held, 100 ms frame", HELD, 100, 5},
        {"after a key release", KEY_RELEASE, 100, 1},
        {"after a joystick release", JOY_RELEASE, 100, 1},
    };
    const struct {
        SDLKey key;
        int step;
        std::vector<int> cells;
    } keys[] = {
        {SDLK_LEFT, -1, {58, 59, 68, 69}},
        {SDLK_RIGHT, 1, {50, 51, 60, 61}},
        {SDLK_DOWN, 10, {24, 25, 34, 35}},
    };
    StartGame();
    for (const auto& k : keys) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(SDL_GetKeyName(k.key)) + ", " + c.name);
            ClearWell();
            NoGravity();
            g.tetrad->Init(4);
            std::copy(k.cells.begin(), k.cells.end(), g.tetrad->block);
            Release(SDLK_b);
            Press(k.key);
            Frame();
            ASSERT_EQ(Blocks(), Shifted(k.cells, k.step)) << "the first press moves once";
            if (c.before == KEY_RELEASE)
                Release(SDLK_b);
            else if (c.before == JOY_RELEASE)
                JoyButton(SDL_JOYBUTTONUP, 4);
            Frame(c.previousFrame);
            NoGravity();
            Press(k.key);
            Frame();
            EXPECT_EQ(Blocks(), Shifted(k.cells, k.step * (1 + c.steps)));
            EXPECT_EQ(g.keySteps, c.steps);
        }
    }
}

// A repeated down key stops at the landing: its remaining steps do not
// drop the next piece, and neither do later down events until something
// is released.
TEST_F(Play, HeldDownKeyStopsAtTheLandingUntilARelease)
{
    const struct {
        const char* name;
        bool joystick;
    } releases[] = {{"key release", false}, {"joystick button release", true}};
    StartGame();
    for (const auto& r : releases) {
        SCOPED_TRACE(r.name);
        ClearWell();
        NoGravity();
        g.tetrad->Init(4);
        std::vector<int> start = {164, 165, 174, 175};
        std::copy(start.begin(), start.end(), g.tetrad->block);
        int colour = g.tetrad->colour;
        Release(SDLK_b);
        Press(SDLK_DOWN);
        Frame(60);
        ASSERT_EQ(Blocks(), Shifted(start, 10));

        int nextType = g.nextTetrad->GetType();
        fx.Clear(CHANNEL_INTERFACE);
        Press(SDLK_DOWN);   // three steps: one row, then the landing
        Frame();
        EXPECT_EQ(g.keySteps, 3);
        for (int cell : {184, 185, 194, 195})
            EXPECT_EQ(g.bucket->cell[cell], colour | CELL_PLACED) << cell;
        EXPECT_EQ(Filled(), 4);
        EXPECT_TRUE(g.pieceLanded);
        EXPECT_EQ(g.tetrad->GetType(), nextType) << "the next piece came in";
        EXPECT_EQ(g.tetrad->GetMoves(), 0) << "and the remaining step left it alone";
        EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), plop);

        std::vector<int> fresh = Blocks();
        for (int i = 0; i < 3; i++) {
            Press(SDLK_DOWN);
            Frame();
        }
        EXPECT_EQ(Blocks(), fresh) << "the held key is ignored";

        if (r.joystick)
            JoyButton(SDL_JOYBUTTONUP, 102);
        else
            Release(SDLK_LEFT);
        Press(SDLK_DOWN);
        Frame();
        EXPECT_FALSE(g.pieceLanded);
        EXPECT_EQ(Blocks(), Shifted(fresh, 10)) << "after a release it moves again";
    }
}

TEST_F(Play, GravityStepsOnlyAfterTheFallDelay)
{
    StartGame();
    const Uint32 delays[] = {1500, 1000, 500, 100};
    for (Uint32 delay : delays) {
        SCOPED_TRACE(delay);
        ClearWell();
        g.fallDelay = delay;
        g.tetrad->Init(4);
        std::vector<int> start = Blocks();
        g.lastDrop = get_ticks();
        Uint32 from = g.lastDrop;
        Frame(delay);
        EXPECT_EQ(Blocks(), start) << "exactly the fall delay is not yet more";
        EXPECT_EQ(g.lastDrop, from);
        Frame(1);
        EXPECT_EQ(Blocks(), Shifted(start, 10));
        EXPECT_EQ(g.lastDrop, get_ticks());
        Frame(delay);
        EXPECT_EQ(Blocks(), Shifted(start, 10));
        Frame(1);
        EXPECT_EQ(Blocks(), Shifted(start, 20));
    }
}

TEST_F(Play, GravityLandsThePieceAndBringsInTheNext)
{
    StartGame();
    ClearWell();
    Place(4, {174, 175, 184, 185});
    GravityDue();
    Frame();
    ASSERT_EQ(Blocks(), (std::vector<int>{184, 185, 194, 195}));
    int colour = g.tetrad->colour;
    int nextType = g.nextTetrad->GetType();
    fx.Clear(CHANNEL_INTERFACE);
    GravityDue();
    Frame();
    for (int cell : {184, 185, 194, 195})
        EXPECT_EQ(g.bucket->cell[cell], colour | CELL_PLACED) << cell;
    EXPECT_EQ(Filled(), 4);
    EXPECT_EQ(g.tetrad->GetType(), nextType);
    EXPECT_FALSE(g.tetrad->HasLanded());
    EXPECT_EQ(g.tetrad->GetMoves(), 0);
    EXPECT_TRUE(g.pieceLanded);
    EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), plop);
    EXPECT_EQ(g.lastDrop, get_ticks());
    EXPECT_EQ(g.state, PLAY_SCREEN);
}

// A bar dropped into column 9 completes the n bottom rows; the rows above
// it stay incomplete. The break flashes for 300 ms, then scores.
TEST_F(Play, LineBreaksScoreTheirPoints)
{
    const struct {
        int lines;
        int points;
        const char* popup;
    } cases[] = {{1, 1000, "+1000"}, {2, 2000, "+2000"}, {3, 4000, "+4000"}, {4, 8000, "+8000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Restart();
        StartGame();
        g.opt->SetTetSpeedUp(false);
        ClearWell();
        for (int r = 16; r < WELL_ROWS; r++) {
            if (r >= WELL_ROWS - c.lines)
                FillRow(r, {9});
            else
                FillRow(r, {0, 9});
        }
        NoGravity();
        Place(6, {159, 169, 179, 189});
        Tap(SDLK_DOWN);
        Frame();
        int nextType = g.nextTetrad->GetType();
        std::vector<int> landed = Blocks();
        ASSERT_EQ(landed, (std::vector<int>{169, 179, 189, 199}));
        fx.Clear(CHANNEL_INTERFACE);
        Tap(SDLK_DOWN);
        Frame();
        ASSERT_TRUE(g.tetrad->HasLanded()) << "the landed piece waits for the break";
        ASSERT_TRUE(g.bucket->IsBreaking());
        Frame();
        EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), bust);

        ASSERT_EQ(FramesUntilLines(), c.lines);
        EXPECT_EQ(g.score, c.points);
        EXPECT_STREQ(g.popupText->text, c.popup);
        EXPECT_EQ(g.popupShownAt, g.prevFrame);
        EXPECT_EQ(g.scoreText->text, score_text(c.points)) << "the score label shows it at once";
        EXPECT_EQ(g.opt->rulelines, c.lines);
        EXPECT_EQ(Blocks(), landed);
        EXPECT_TRUE(g.tetrad->HasLanded()) << "the next piece waits for the next tick";

        // the incomplete rows closed up to the bottom, nothing else is left
        EXPECT_EQ(Filled(), 9 * (4 - c.lines));
        for (int r = WELL_ROWS - (4 - c.lines); r < WELL_ROWS; r++) {
            EXPECT_EQ(g.bucket->cell[r * WELL_COLUMNS], 0) << "row " << r;
            for (int col = 1; col < WELL_COLUMNS; col++)
                EXPECT_NE(g.bucket->cell[r * WELL_COLUMNS + col], 0) << "row " << r;
        }

        fx.Clear(CHANNEL_INTERFACE);
        Frame();
        EXPECT_EQ(g.tetrad->GetType(), nextType);
        EXPECT_FALSE(g.tetrad->HasLanded());
        EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), nullptr) << "the next piece comes in silently";
        EXPECT_EQ(g.lines, 0);
        EXPECT_EQ(g.score, c.points) << "the break is scored once";
    }
}

// While the landed piece waits for its break, its blocks are already in
// the well: neither gravity nor the piece keys move it, so nothing is
// written twice. Both pieces below would have room: the T rests on row 18
// and completes it, so the cells under it are breaking or empty; the
// upright bar completes rows 18 and 19, so the cells beside it are too.
TEST_F(Play, ALandedPieceWaitingForItsBreakIsLeftAlone)
{
    enum Shape { T_ON_ROW_18, BAR_IN_COLUMN_5 };
    const struct {
        const char* name;
        Shape shape;
        SDLKey key;   // SDLK_UNKNOWN: gravity alone
    } cases[] = {
        {"T, gravity", T_ON_ROW_18, SDLK_UNKNOWN},
        {"T, down", T_ON_ROW_18, SDLK_DOWN},
        {"T, clockwise", T_ON_ROW_18, SDLK_UP},
        {"T, counter-clockwise", T_ON_ROW_18, SDLK_SPACE},
        {"bar, left", BAR_IN_COLUMN_5, SDLK_LEFT},
        {"bar, right", BAR_IN_COLUMN_5, SDLK_RIGHT},
        {"bar, clockwise", BAR_IN_COLUMN_5, SDLK_UP},
        {"bar, counter-clockwise", BAR_IN_COLUMN_5, SDLK_SPACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame();
        ClearWell();
        NoGravity();
        if (c.shape == T_ON_ROW_18) {
            FillRow(18, {5});
            Place(5, {165, 164, 166, 175});
        } else {
            FillRow(18, {5});
            FillRow(19, {5});
            Place(6, {155, 165, 175, 185});
        }
        Tap(SDLK_DOWN);
        Frame();
        Tap(SDLK_DOWN);
        Frame();
        ASSERT_TRUE(g.tetrad->HasLanded());
        ASSERT_TRUE(g.bucket->IsBreaking());
        std::vector<int> landed = Blocks();
        int moves = g.tetrad->GetMoves();

        g.fallDelay = 10;
        g.lastDrop = 0;
        for (int i = 0; i < 4; i++) {
            if (c.key != SDLK_UNKNOWN)
                Tap(c.key);
            Frame(20);
            ASSERT_TRUE(g.tetrad->HasLanded());
            EXPECT_EQ(Blocks(), landed);
            EXPECT_EQ(g.tetrad->GetMoves(), moves);
        }
        if (c.shape == T_ON_ROW_18) {
            ASSERT_EQ(FramesUntilLines(), 1);
            EXPECT_EQ(g.score, 1000);
            // row 17 came down into row 18; nothing else is left
            EXPECT_EQ(Filled(), 3);
            for (int cell : {184, 185, 186})
                EXPECT_NE(g.bucket->cell[cell], 0) << cell;
        } else {
            ASSERT_EQ(FramesUntilLines(), 2);
            EXPECT_EQ(g.score, 2000);
            EXPECT_EQ(Filled(), 2);
            for (int cell : {185, 195})
                EXPECT_NE(g.bucket->cell[cell], 0) << cell;
        }
    }
}

// The ball can land the piece itself ("Ball drops tetrad!"); the keys
// leave that piece alone too, and the next gravity step brings in the next
// piece without writing the landed one again.
TEST_F(Play, APieceTheBallLandedIsNotMovedAgain)
{
    const SDLKey keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE};
    for (SDLKey key : keys) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        Restart();
        StartGame();
        ClearWell();
        NoGravity();
        Place(6, {155, 165, 175, 185});
        while (g.tetrad->MoveDown(g.bucket))
            ;
        ASSERT_TRUE(g.tetrad->HasLanded());
        std::vector<int> landed = Blocks();
        Tap(key);
        Frame();
        EXPECT_EQ(Blocks(), landed);
        int nextType = g.nextTetrad->GetType();
        GravityDue();
        Frame();
        EXPECT_EQ(g.tetrad->GetType(), nextType);
        EXPECT_FALSE(g.tetrad->HasLanded());
        EXPECT_EQ(Filled(), 4);
        for (int cell : {165, 175, 185, 195})
            EXPECT_NE(g.bucket->cell[cell], 0) << cell;
    }
}

TEST_F(Play, PiecesSpeedUpAfterMoreThanFiveLines)
{
    const struct {
        const char* name;
        bool on;
        Uint32 delay;
        std::vector<int> breaks;
        Uint32 after;
        int counted;
    } cases[] = {
        {"six single lines", true, 1000, {1, 1, 1, 1, 1, 1}, 900, 0},
        {"four then two", true, 1000, {4, 2}, 900, 0},
        {"five single lines", true, 1000, {1, 1, 1, 1, 1}, 1000, 5},
        {"no surplus carried", true, 1000, {4, 4, 1}, 900, 1},
        {"twice", true, 1500, {3, 3, 3, 3}, 1300, 0},
        {"not below 100 ms", true, 100, {4, 2}, 100, 0},
        {"200 ms goes to 100", true, 200, {4, 2, 4, 2}, 100, 0},
        {"switched off", false, 1000, {4, 4}, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame();
        g.opt->SetTetSpeedUp(c.on);
        g.fallDelay = c.delay;
        ClearWell();
        g.tetrad->Init(4);
        long points = 0;
        for (int n : c.breaks) {
            NoGravity();
            BreakRows(n);
            ASSERT_EQ(FramesUntilLines(), n);
            points += 500L << n;
        }
        EXPECT_EQ(g.fallDelay, c.after);
        EXPECT_EQ(g.linesSinceSpeedUp, c.counted);
        EXPECT_EQ(g.score, points);
    }
}

TEST_F(Play, MarathonBallLossLiftsThePieceAddsJunkAndDropsOnce)
{
    StartGame();
    ClearWell();
    g.bucket->cell[190] = 5 | CELL_PLACED;
    g.bucket->cell[195] = 4 | CELL_PLACED;
    NoGravity();
    Place(6, {54, 53, 55, 56});
    LoseBall();
    Frame();
    EXPECT_EQ(g.score, 1);
    EXPECT_EQ(g.ballsLost, 0);
    EXPECT_EQ(g.popupShownAt, 0u) << "no popup in marathon mode";
    EXPECT_EQ(Blocks(), (std::vector<int>{54, 53, 55, 56})) << "lifted, then one gravity step";
    EXPECT_EQ(g.tetrad->GetMoves(), 2);
    EXPECT_EQ(g.lastDrop, get_ticks());
    EXPECT_EQ(g.bucket->cell[180], 5 | CELL_PLACED) << "the stack went up a row";
    EXPECT_EQ(g.bucket->cell[185], 4 | CELL_PLACED);
    int junk = 0;
    for (int c = 190; c < 200; c++)
        junk += g.bucket->cell[c] != 0;
    EXPECT_EQ(junk, 9) << "a junk line with one hole";
    EXPECT_EQ(g.opt->ruleballs, 1);
    EXPECT_EQ(g.ball->lastmove, get_ticks()) << "a new ball";
    EXPECT_EQ(g.ball->launch, get_ticks() + 500);
}

TEST_F(Play, TimedBallLossesCostMoreEachTime)
{
    StartGame(true);
    ClearWell();
    NoGravity();
    const struct {
        Sint32 score;
        const char* popup;
    } losses[] = {{-99, "-100"}, {-298, "-200"}, {-597, "-300"}, {-996, "-400"}};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k + 1);
        std::vector<int> before = Blocks();
        int filled = Filled();
        LoseBall();
        Frame();
        EXPECT_EQ(g.ballsLost, k + 1);
        EXPECT_EQ(g.score, losses[k].score);
        EXPECT_STREQ(g.popupText->text, losses[k].popup);
        EXPECT_EQ(g.popupShownAt, g.prevFrame);
        EXPECT_EQ(g.scoreText->text, score_text(losses[k].score));
        EXPECT_EQ(Blocks(), before) << "no lift, no junk";
        EXPECT_EQ(Filled(), filled);
        EXPECT_EQ(g.opt->ruleballs, k + 1);
        HoldBall();
        Frame();
    }
}

TEST_F(Play, BouncesScoreAHundredWithoutAPopup)
{
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "marathon");
        Restart();
        StartGame(timed);
        NoGravity();
        g.score = 50;
        fx.Clear(CHANNEL_BALL);
        BounceBall();
        Frame();
        EXPECT_EQ(g.score, 150);
        EXPECT_EQ(g.popupShownAt, 0u);
        EXPECT_TRUE(fx.Last(CHANNEL_BALL) == bounce1 || fx.Last(CHANNEL_BALL) == bounce2);
        EXPECT_EQ(g.scoreText->text, score_text(150));
    }
}

// A piece that cannot leave the entry: in a timed game the well starts
// over with a growing penalty, however the piece was pushed.
TEST_F(Play, TimedOverflowsStartTheWellOverWithAPenalty)
{
    enum Trigger { GRAVITY, DOWN_KEY, HELD_DOWN_KEY };
    const struct {
        const char* name;
        Trigger trigger;
    } cases[] = {{"gravity", GRAVITY}, {"down key", DOWN_KEY}, {"held down key, 3 steps", HELD_DOWN_KEY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(true);
        g.fallDelay = 10;
        const struct {
            Sint32 score;
            const char* popup;
        } overflows[] = {{-4999, "-5000"}, {-14998, "-10000"}};
        for (int k = 0; k < 2; k++) {
            SCOPED_TRACE(k + 1);
            FullWell();
            int nextType = g.nextTetrad->GetType();
            if (c.trigger == GRAVITY) {
                GravityDue();
            } else {
                NoGravity();
                if (c.trigger == HELD_DOWN_KEY) {
                    Press(SDLK_b);
                    Frame(60);
                    g.keySteps = 1;   // the down key is repeating
                }
                Press(SDLK_DOWN);
            }
            Frame();
            EXPECT_EQ(g.state, PLAY_SCREEN) << "the game goes on";
            EXPECT_EQ(g.wellRestarts, k + 1);
            EXPECT_EQ(g.score, overflows[k].score);
            EXPECT_STREQ(g.popupText->text, overflows[k].popup);
            EXPECT_EQ(g.popupShownAt, g.prevFrame);
            EXPECT_EQ(Blocks(), (std::vector<int>{5, 4, 6, 14})) << "the piece stays at the entry";
            EXPECT_TRUE(AllBreaking());

            g.lastDrop = 0;
            for (int i = 0; i < 40 && g.bucket->IsBreaking(); i++) {
                if (c.trigger != GRAVITY)
                    Press(SDLK_DOWN);
                Frame();
            }
            EXPECT_EQ(Filled(), 0) << "the well is empty after the break";
            EXPECT_EQ(g.lines, 0) << "no rows to score";
            Frame();
            EXPECT_EQ(g.tetrad->GetType(), nextType);
            EXPECT_FALSE(g.tetrad->HasLanded());
            EXPECT_EQ(g.wellRestarts, k + 1) << "one penalty per overflow";
            Release(SDLK_DOWN);
            Frame();
        }
    }
}

TEST_F(Play, MarathonOverflowEndsTheGame)
{
    StartGame();
    g.score = 1234;
    FullWell();
    fx.Clear(CHANNEL_EVENT);
    GravityDue();
    Frame();
    EXPECT_EQ(g.state, GAMEOVER_SCREEN);
    EXPECT_TRUE(g.inGame);
    EXPECT_EQ(g.score, 1234);
    EXPECT_EQ(g.wellRestarts, 0);
    for (int i = 0; i < WELL_CELLS; i++)
        EXPECT_TRUE(g.bucket->cell[i] == 0 || g.bucket->cell[i] == CELL_PLACED) << "greyed, cell " << i;
    EXPECT_EQ(fx.Last(CHANNEL_EVENT), twobits);
    Frame();
    EXPECT_EQ(g.state, GAMEOVER_SCREEN);
}

// The frame in which the time runs out is still played and drawn; the
// game-over screen follows in the next frame.
TEST_F(Play, TimeUpEndsATimedGameAfterItsFrame)
{
    const Uint32 limits[] = {TIME_LIMIT_2, TIME_LIMIT_5, TIME_LIMIT_10};
    for (Uint32 limit : limits) {
        SCOPED_TRACE(limit);
        Restart();
        StartGame(true, limit);
        g.opt->SetRuleFrequency(4);   // no rule change to drown the end
        g.score = 777;
        Frame(g.deadline - get_ticks() - 1234);
        EXPECT_STREQ(g.timerText->text, "00:01.23");
        Frame(1234);
        EXPECT_EQ(get_ticks(), g.deadline);
        EXPECT_EQ(g.state, PLAY_SCREEN) << "the deadline itself is not past it";
        EXPECT_STREQ(g.timerText->text, "00:00.00");

        ClearWell();
        g.tetrad->Init(4);
        GravityDue();
        fx.Clear(CHANNEL_EVENT);
        Frame(1);
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        EXPECT_TRUE(g.inGame);
        EXPECT_EQ(fx.Last(CHANNEL_EVENT), twobits);
        EXPECT_EQ(g.tetrad->GetMoves(), 1) << "the rest of the tick ran";
        EXPECT_STREQ(g.timerText->text, "00:00.00");
        EXPECT_EQ(g.scoreText->text, score_text(777));
        Frame(5000);
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        EXPECT_STREQ(g.timerText->text, "00:00.00");
    }
}

TEST_F(Play, MarathonGamesDoNotEndByTime)
{
    StartGame();
    for (int i = 0; i < 3; i++) {
        ClearWell();
        Frame(TIME_LIMIT_10);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }
    EXPECT_STREQ(g.timerText->text, "30:00.00");
}

TEST_F(Play, PauseSavesTheGameClocks)
{
    const struct {
        const char* name;
        bool timed;
        Uint32 played;
        Uint32 remaining;
    } cases[] = {
        {"marathon", false, 3000, 0},
        {"marathon past the time limit", false, TIME_LIMIT_5 + 60000, 0},
        {"timed", true, 3000, TIME_LIMIT_5 - 3000},
        {"timed, last millisecond", true, TIME_LIMIT_5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(c.timed);
        Uint32 start = g.gameStart;
        Frame(c.played - (get_ticks() - start));
        ASSERT_EQ(get_ticks() - start, c.played);
        ASSERT_EQ(g.state, PLAY_SCREEN);
        fx.Clear(CHANNEL_INTERFACE);
        Press(SDLK_ESCAPE);
        Frame(0);
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_TRUE(g.inGame);
        EXPECT_EQ(g.pausedElapsed, c.played);
        if (c.timed)
            EXPECT_EQ(g.pausedRemaining, c.remaining);
        else
            EXPECT_LE(g.pausedRemaining, g.timeLimit) << "never a wrapped negative time";
        EXPECT_EQ(g.screenTimer, get_ticks());
        EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), toing);

        std::string clock = g.timerText->text;
        Frames(5000, 50);
        Press(SDLK_ESCAPE);
        Frame();
        Frame(0);
        EXPECT_EQ(g.state, PLAY_SCREEN);
        EXPECT_EQ(g.timerText->text, clock) << "resumed on the same clock";
    }
}

// A game that ended in a frame stays ended, whatever pause key follows in
// that frame: the score goes on to the high-score table.
TEST_F(Play, PauseInTheFrameAGameEndedDoesNothing)
{
    enum End { TIME_UP, OVERFLOW_BY_GRAVITY, OVERFLOW_BY_DOWN_KEY };
    const struct {
        const char* name;
        bool timed;
        End end;
        std::vector<int> presses;
    } cases[] = {
        {"time up, ESC", true, TIME_UP, {SDLK_ESCAPE}},
        {"time up, joystick button 6", true, TIME_UP, {-6}},
        {"full well, ESC", false, OVERFLOW_BY_GRAVITY, {SDLK_ESCAPE}},
        {"down key fills the well, then ESC", false, OVERFLOW_BY_DOWN_KEY, {SDLK_DOWN, SDLK_ESCAPE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(c.timed, TIME_LIMIT_2);
        g.score = 2500;
        if (c.end == TIME_UP) {
            Frame(g.deadline - get_ticks());
        } else {
            FullWell();
            if (c.end == OVERFLOW_BY_GRAVITY)
                GravityDue();
            else
                NoGravity();
        }
        ASSERT_EQ(g.state, PLAY_SCREEN);
        for (int key : c.presses) {
            if (key < 0)
                JoyButton(SDL_JOYBUTTONDOWN, -key);
            else
                Press((SDLKey)key);
        }
        Frame(1);
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        EXPECT_EQ(g.pausedRemaining, 0u);
        EXPECT_EQ(g.pausedElapsed, 0u);

        Frame();
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        Press(SDLK_RETURN);
        Frame();
        EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
        EXPECT_TRUE(g.nameEntry);
        EXPECT_EQ(g.scoreTable, c.timed ? 1 : 0);
    }
}

// A second ESC in the frame that paused the game leaves the pause as it
// is: the rule clock is turned once, and the game resumes where it was.
TEST_F(Play, TwoPauseKeysInOneFramePauseOnce)
{
    StartGame(true);
    Frames(2000);
    Uint32 t = get_ticks();
    Uint32 played = t - g.gameStart;
    Uint32 left = g.deadline - t;
    Uint32 ruleElapsed = t - g.opt->ruleclock;
    Press(SDLK_ESCAPE);
    Press(SDLK_ESCAPE);
    Frame(0);
    ASSERT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.opt->ruleclock, ruleElapsed);
    Frames(1000);
    Press(SDLK_ESCAPE);
    Frame();
    Uint32 resumed = get_ticks();
    ASSERT_EQ(g.state, PLAY_SCREEN);
    EXPECT_EQ(resumed - g.gameStart, played);
    EXPECT_EQ(g.deadline - resumed, left);
    EXPECT_EQ(resumed - g.opt->ruleclock, ruleElapsed);
}

TEST_F(Play, RuleChangesAreAnnounced)
{
    // every 15 seconds
    StartGame();
    g.opt->SetRuleFrequency(0);
    Uint32 due = g.opt->ruleclock + 15000;
    Uint32 greeted = g.messageShownAt;
    Frame(due - get_ticks());
    EXPECT_EQ(g.messageShownAt, greeted) << "15000 ms is not yet more than the period";
    fx.Clear(CHANNEL_EVENT);
    strcpy(g.opt->ruletext, "stale");
    Frame(1);
    EXPECT_EQ(fx.Last(CHANNEL_EVENT), newrule);
    EXPECT_STRNE(g.opt->GetRuleText(), "stale") << "a new rule was drawn";
    EXPECT_STREQ(g.messageText->text, g.opt->GetRuleText());
    EXPECT_EQ(g.messageShownAt, g.prevFrame);

    // after every lost ball: the frame after the loss
    g.opt->SetRuleFrequency(4);
    LoseBall();
    Uint32 shown = g.messageShownAt;
    Frame();
    EXPECT_EQ(g.messageShownAt, shown);
    HoldBall();
    strcpy(g.opt->ruletext, "stale");
    Frame();
    EXPECT_STRNE(g.opt->GetRuleText(), "stale");
    EXPECT_STREQ(g.messageText->text, g.opt->GetRuleText());
    EXPECT_EQ(g.messageShownAt, g.prevFrame);
}

TEST_F(Play, PrintScreenKeySavesTheScreenDuringPlayOnly)
{
    Press(SDLK_PRINT);
    Frame();
    EXPECT_FALSE(read_file("screen.bmp").size()) << "not on the title screen";

    StartGame();
    for (int i = 0; i < 2; i++) {
        write_file("screen.bmp", "old");
        Press(SDLK_PRINT);
        Frame();
        SDL_Surface* shot = SDL_LoadBMP("screen.bmp");
        ASSERT_NE(shot, nullptr) << SDL_GetError();
        EXPECT_EQ(shot->w, 320);
        EXPECT_EQ(shot->h, 240);
        SDL_FreeSurface(shot);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }

    // a screenshot that cannot be written leaves the game going
    remove("screen.bmp");
    mkdir("screen.bmp", 0755);
    Press(SDLK_PRINT);
    Frame();
    EXPECT_EQ(g.state, PLAY_SCREEN);
}

// Joystick button 0 moves the piece left at the press and, from 200 ms on,
// again in every frame by that frame's step count; a release stops it.
TEST_F(Play, HeldJoystickButtonRepeatsThePieceMove)
{
    StartGame();
    ClearWell();
    NoGravity();
    g.tetrad->Init(4);
    std::vector<int> start = {58, 59, 68, 69};
    std::copy(start.begin(), start.end(), g.tetrad->block);
    JoyButton(SDL_JOYBUTTONDOWN, 0);
    Frame(40);
    EXPECT_EQ(Blocks(), Shifted(start, -1));
    std::vector<int> moved;
    int column = g.tetrad->block[0] % WELL_COLUMNS;
    for (int i = 0; i < 7; i++) {
        Frame(40);
        int now = g.tetrad->block[0] % WELL_COLUMNS;
        moved.push_back(column - now);
        column = now;
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 0, 0, 0, 0, 2, 2}));
    JoyButton(SDL_JOYBUTTONUP, 0);
    Frame(40);
    column = g.tetrad->block[0] % WELL_COLUMNS;
    Frames(400, 40);
    EXPECT_EQ(g.tetrad->block[0] % WELL_COLUMNS, column) << "the release ended the repeat";
}
