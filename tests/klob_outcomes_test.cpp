// The play tick's outcomes, driven frame by frame through the real shell:
// the ball's losses and bounces, overflows, the game's end by a full well or
// by time, pauses, rule changes, the screenshot key and the joystick repeat.
#include "play_fixture.h"

// A loss in marathon mode moves the stack and the piece and takes no points. Because the piece is
// lifted one row and then falls one, it ends on the cells it started from, so the other checks
// have to prove that anything happened.
TEST_F(Play, MarathonBallLossLiftsThePieceAddsJunkAndDropsOnce)
{
    StartGame();
    ClearWell();
    // Cells are numbered row by row, ten to a row, so 190 to 199 is the bottom row. Two different
    // values in it show that the stack rises with its contents kept: 190 must reappear at 180 and
    // 195 at 185.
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
    // The unchanged cells alone would also fit a piece that never moved; the move count tells the
    // two apart.
    EXPECT_EQ(g.tetrad->GetMoves(), 2);
    // Gravity is held off in this test, so a fresh drop time can only come from the loss.
    EXPECT_EQ(g.lastDrop, get_ticks());
    EXPECT_EQ(g.bucket->cell[180], 5 | CELL_PLACED) << "the stack went up a row";
    EXPECT_EQ(g.bucket->cell[185], 4 | CELL_PLACED);
    int junk = 0;
    // The two seeded cells have left this row by now, so whatever is counted here belongs to the
    // new line.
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
    // The penalty grows by 100 with each loss, and each round also gains one point: 0 - 100 + 1 =
    // -99, then -99 - 200 + 1 = -298, and so on to -996.
    const struct {
        Sint32 score;
        const char* popup;
    } losses[] = {{-99, "-100"}, {-298, "-200"}, {-597, "-300"}, {-996, "-400"}};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k + 1);
        // Taken anew in each round, before the loss, so that a lift or a junk line in any one
        // round shows up.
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
        // This extra frame between two losses must leave the score alone, since the next expected
        // total is counted straight from the last one.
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
        // Starting from 50 shows that the bounce adds to the score: 50 + 100 = 150.
        g.score = 50;
        // Emptied first, so that the sound found below must come from this bounce. Either of the
        // two bounce sounds will do.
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
        // The penalty grows by 5000 with each restart, again with one point gained per round:
        // -5000 + 1 = -4999, then -4999 - 10000 + 1 = -14998.
        const struct {
            Sint32 score;
            const char* popup;
        } overflows[] = {{-4999, "-5000"}, {-14998, "-10000"}};
        for (int k = 0; k < 2; k++) {
            SCOPED_TRACE(k + 1);
            FullWell();
            // Read before the overflow, because this previewed type must be the piece in play once
            // the break is over.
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
            // The count goes up by one per overflow, even when a held key asks for several steps
            // down in the same frame.
            EXPECT_EQ(g.wellRestarts, k + 1);
            EXPECT_EQ(g.score, overflows[k].score);
            EXPECT_STREQ(g.popupText->text, overflows[k].popup);
            EXPECT_EQ(g.popupShownAt, g.prevFrame);
            // Cells 4, 5 and 6 are in the top row and 14 is below 4, so the piece has not moved
            // down at all.
            EXPECT_EQ(Blocks(), (std::vector<int>{5, 4, 6, 14})) << "the piece stays at the entry";
            EXPECT_TRUE(AllBreaking());

            // Makes gravity overdue while the cells break. Together with the repeated down key
            // below, it keeps pushing the blocked piece, which must not cost a second penalty.
            g.lastDrop = 0;
            // The limit of 40 frames turns a break that never ends into a failed check below
            // instead of an endless loop.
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
            // The key must be up again before the next round, or its hold would carry over into
            // that round's trigger.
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
    // A filled cell keeps only the placed flag and loses its piece value; empty cells stay 0.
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
        // Stops 1234 ms before the deadline. The clock shows hundredths and cuts off the rest, so
        // this reads 01.23.
        Frame(g.deadline - get_ticks() - 1234);
        EXPECT_STREQ(g.timerText->text, "00:01.23");
        Frame(1234);
        EXPECT_EQ(get_ticks(), g.deadline);
        EXPECT_EQ(g.state, PLAY_SCREEN) << "the deadline itself is not past it";
        EXPECT_STREQ(g.timerText->text, "00:00.00");

        ClearWell();
        // A fresh piece in an empty well has room to fall, so its single move below proves that
        // gravity still ran in the last frame.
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
        // Long after the deadline the clock must stay at zero; an unsigned deadline minus now
        // would wrap to a huge time.
        Frame(5000);
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        EXPECT_STREQ(g.timerText->text, "00:00.00");
    }
}

TEST_F(Play, MarathonGamesDoNotEndByTime)
{
    StartGame();
    // Three jumps of ten minutes each pass every time limit, and the marathon clock counts up to
    // 30:00.00. The well is cleared before each jump so that a full well cannot end the game
    // instead.
    for (int i = 0; i < 3; i++) {
        ClearWell();
        Frame(TIME_LIMIT_10);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }
    EXPECT_STREQ(g.timerText->text, "30:00.00");
}

TEST_F(Play, PauseSavesTheGameClocks)
{
    // The second case is 60000 ms past the limit, where an unsigned limit minus played time would
    // wrap to 4294907296. The last one pauses exactly on the deadline, which still counts as play,
    // with 0 ms left.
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
        // Starting the game may already have used some time, so the frame covers only the rest up
        // to the wanted played time.
        Frame(c.played - (get_ticks() - start));
        ASSERT_EQ(get_ticks() - start, c.played);
        ASSERT_EQ(g.state, PLAY_SCREEN);
        fx.Clear(CHANNEL_INTERFACE);
        Press(SDLK_ESCAPE);
        // A frame of zero length handles the key without moving the clock, so the saved time must
        // match to the millisecond.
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

        // Copied into a string, because the text object is rewritten as the game goes on.
        std::string clock = g.timerText->text;
        // Five seconds on the title screen, none of which may count as played time.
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
        // Positive entries are keys and negative ones are joystick buttons, so -6 stands for
        // button 6. Button 0 cannot be written this way.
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
            // Stops exactly on the deadline, where the game still runs. The 1 ms frame further
            // down then passes it with the pause key already waiting.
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
        // Both saved clocks still being 0 shows that no pause was recorded.
        EXPECT_EQ(g.pausedRemaining, 0u);
        EXPECT_EQ(g.pausedElapsed, 0u);

        Frame();
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        Press(SDLK_RETURN);
        Frame();
        EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
        EXPECT_TRUE(g.nameEntry);
        // Timed scores go to table 1 and marathon scores to table 0.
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
    // In play the rule clock holds a start time; in a pause it holds the time elapsed. With t =
    // 2500 and a clock of 500, one turn gives 2000, while a second would give 500 again and fail
    // the check below.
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
    // A marker no drawn rule should equal. Comparing with the previous rule instead would fail
    // whenever the same rule was drawn twice.
    strcpy(g.opt->ruletext, "stale");
    Frame(1);
    EXPECT_EQ(fx.Last(CHANNEL_EVENT), newrule);
    EXPECT_STRNE(g.opt->GetRuleText(), "stale") << "a new rule was drawn";
    EXPECT_STREQ(g.messageText->text, g.opt->GetRuleText());
    EXPECT_EQ(g.messageShownAt, g.prevFrame);

    // after every lost ball: the frame after the loss
    g.opt->SetRuleFrequency(4);
    LoseBall();
    // Read before the frame with the loss, which must not announce anything yet; the new rule
    // comes one frame later.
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
        // This text is not a bitmap, so the load below succeeds only if the key press really
        // replaced the file. The second round shows that the key works more than once in a game.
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
    // A directory of that name keeps the file from being opened for writing. The old screenshot
    // has to be removed first, or the directory could not be made.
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
    // A square in the two rightmost columns, 8 and 9, which leaves the most room for moves to the
    // left.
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
    // The press moved the left edge from column 8 to 7. Five frames then pass without a move, and
    // the next two move it two columns each, to 5 and then 3, still clear of the wall that would
    // cut a move short.
    EXPECT_EQ(moved, (std::vector<int>{0, 0, 0, 0, 0, 2, 2}));
    JoyButton(SDL_JOYBUTTONUP, 0);
    Frame(40);
    // Read after the frame that handles the release, so only later moves would count. The 400 ms
    // that follow are twice the repeat delay.
    column = g.tetrad->block[0] % WELL_COLUMNS;
    Frames(400, 40);
    EXPECT_EQ(g.tetrad->block[0] % WELL_COLUMNS, column) << "the release ended the repeat";
}
