// The play tick, driven frame by frame through the real shell: the piece
// keys and their step counts, gravity and landing, line breaks and their
// points, and the speed-up.
#include "play_fixture.h"

TEST_F(Play, ANewGameStartsItsClocksAndScoreFromNothing)
{
    const struct {
        bool timed;
        Uint32 limit;
    } cases[] = {{false, TIME_LIMIT_5}, {true, TIME_LIMIT_2}, {true, TIME_LIMIT_5}, {true, TIME_LIMIT_10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timed ? "timed " : "marathon ") + std::to_string(c.limit));
        Restart();
        // Values that a fresh start does not have, so that the reset of the score and the survival
        // of the fall delay can both be seen.
        g.score = 4321;
        g.fallDelay = 700;
        StartGame(c.timed, c.limit);
        // The comparisons are exact, so the clock must stand still from the start of the game
        // until this reading. A marathon game is given a deadline as well.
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
        // In the order left, right, down, clockwise, counter-clockwise. A first entry of 0 asks
        // for the defaults, so a rebound row has to give its left key.
        int keys[KEY_BINDINGS];   // 0: the defaults
        SDLKey press;
        Act act;
        // A distance in cell numbers: 10 is one row down in a well of ten columns.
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
        // With an empty well and no gravity, the key is the one thing that can move the piece. Its
        // cells, row 4 columns 4 to 6 and row 5 column 4, have room on all sides.
        ClearWell();
        NoGravity();
        Place(2, {45, 44, 46, 54});
        std::vector<int> before = Blocks();
        std::vector<int> expected = Shifted(before, c.step);
        if (c.act == CW || c.act == CCW) {
            // The expected turn comes from a second piece with the same cells, turned in the same
            // well. The case thus checks which key turns which way, not the geometry of the turn,
            // and the ASSERT_NE makes sure that the turn can be seen at all.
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

// Bindings that klob-config gives the same key keep it; the key then does
// what the binding tried first does (right before left, down before
// rotating), and the keys the defaults had do nothing.
TEST_F(Play, KeysSharedInTheSettingsFileActInTheirOrder)
{
    // 97 is SDLK_a and 273 is SDLK_UP. Clockwise keeps its default, SDLK_UP, so that key now has
    // two bindings and the down step wins.
    Restart("keytetleft = 97\nkeytetright = 97\nkeytetdown = 273\n");
    const struct {
        SDLKey press;
        int step;   // 0: the piece stays
    } cases[] = {
        {SDLK_a, 1}, {SDLK_RIGHT, 0}, {SDLK_LEFT, 0}, {SDLK_UP, WELL_COLUMNS}, {SDLK_DOWN, 0},
    };
    StartGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.press));
        ClearWell();
        NoGravity();
        Place(2, {45, 44, 46, 54});
        std::vector<int> expected = Shifted(Blocks(), c.step);
        Press(c.press);
        Release(c.press);
        Frame();
        EXPECT_EQ(Blocks(), expected);
        EXPECT_EQ(g.tetrad->GetMoves(), c.step ? 1 : 0);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }
}

TEST_F(Play, BlockedMovesStayPutAndAreSilent)
{
    StartGame();
    NoGravity();
    // Each piece stands right at its obstacle. In the first case 40 and 50 are in column 0, and a
    // plain step of -1 would wrap 40 to 39, the end of the row above. For the stack cells, 54 - 1
    // is 53 and 46 + 1 is 47. The lying bar in row 0 has no rows above it to turn into.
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
        // 79 / 20 is 3 with 19 ms left unused, and 16 / 20 is 0, raised to 1.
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
        // The longest case moves 1 + 5 steps, so each square starts with room for six: from column
        // 8 to 2, from column 1 to 7, from row 2 to 8.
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
            // Releasing the unbound b is enough to make the next press a first one; without it the
            // press would count as a repeat from the case before.
            Release(SDLK_b);
            Press(k.key);
            Frame();
            ASSERT_EQ(Blocks(), Shifted(k.cells, k.step)) << "the first press moves once";
            if (c.before == KEY_RELEASE)
                Release(SDLK_b);
            else if (c.before == JOY_RELEASE)
                JoyButton(SDL_JOYBUTTONUP, 4);
            // The press below is measured by this frame's length, since the steps come from the
            // frame before the one that handles the key.
            Frame(c.previousFrame);
            // A long frame may have brought the fall due, so gravity is held off again before the
            // press that is counted.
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
        // The square covers rows 16 and 17. The first press takes it to 17 and 18, and the frame
        // of 60 ms gives the next press 60 / 20 = 3 steps: one to the bottom rows, one that lands
        // it and one left over.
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
        // pieceLanded stays set over these presses and holds the down key back, so one long press
        // cannot push piece after piece to the floor.
        for (int i = 0; i < 3; i++) {
            Press(SDLK_DOWN);
            Frame();
        }
        EXPECT_EQ(Blocks(), fresh) << "the held key is ignored";

        // Neither release is of the down key itself: a joystick button or another key serves as
        // well.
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
        // The delay counts from here. With 1500 ms nothing falls at +1500 and the piece steps at
        // +1501; the second step then comes at +3002, not +3001, as lastDrop takes the time of the
        // step itself and not the time it fell due.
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
    // The square stands one row above the floor. The first gravity step takes it to the bottom
    // rows without landing it; the second finds no room, writes the cells into the well and brings
    // in the next piece in the same frame, since no row breaks.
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
            // Rows that should break lack column 9 alone; the others also lack column 0, so the
            // bar leaves them one cell short. For one line, row 19 is of the first kind and rows
            // 16 to 18 of the second.
            if (r >= WELL_ROWS - c.lines)
                FillRow(r, {9});
            else
                FillRow(r, {0, 9});
        }
        NoGravity();
        // The bar covers rows 15 to 18. One tap takes it to rows 16 to 19, the next lands it.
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
        // An incomplete row keeps its eight cells and gains one from the bar, so a single line
        // leaves 9 * 3 = 27 cells, with column 0 empty in rows 17 to 19.
        for (int r = WELL_ROWS - (4 - c.lines); r < WELL_ROWS; r++) {
            EXPECT_EQ(g.bucket->cell[r * WELL_COLUMNS], 0) << "row " << r;
            for (int col = 1; col < WELL_COLUMNS; col++)
                EXPECT_NE(g.bucket->cell[r * WELL_COLUMNS + col], 0) << "row " << r;
        }

        fx.Clear(CHANNEL_INTERFACE);
        // The tick after the scoring brings in the next piece, and with g.lines back at 0 the same
        // break is not paid twice.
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
            // The stem of the T goes into the gap in row 18 while its arms stop on that row's
            // blocks, with row 19 empty below.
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

        // From here each frame of 20 ms is longer than the fall delay of 10, so gravity is due in
        // each pass. Four frames are 80 ms, well inside the 300 ms of the break, so the piece is
        // still waiting at the end.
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
            // The bar loses its cells in rows 18 and 19; the two left at 165 and 175 come down two
            // rows, to 185 and 195.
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
        // MoveDown returns false when there is no room below, and that call is the one that lands
        // the piece. Here the bar takes one step, to cells 165 through 195, and the second call
        // lands it.
        while (g.tetrad->MoveDown(g.bucket))
            ;
        ASSERT_TRUE(g.tetrad->HasLanded());
        std::vector<int> landed = Blocks();
        Tap(key);
        Frame();
        EXPECT_EQ(Blocks(), landed);
        int nextType = g.nextTetrad->GetType();
        // The keys do not bring in the next piece; a gravity step that finds this one landed does.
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
        // The lines of the breaks are added up; once the sum is above 5 the delay drops by 100 ms,
        // but not below 100, and the sum starts again at 0. With {4, 4, 1} it goes 4, 8, back to
        // 0, then 1, so the delay falls once and the surplus of 3 is lost. With {3, 3, 3, 3} it
        // passes 5 twice: 1500, 1400, 1300.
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
            // The points double with each further line: 500 shifted by 1 is 1000, by 2 is 2000, by
            // 4 is 8000.
            points += 500L << n;
        }
        EXPECT_EQ(g.fallDelay, c.after);
        EXPECT_EQ(g.linesSinceSpeedUp, c.counted);
        EXPECT_EQ(g.score, points);
    }
}
