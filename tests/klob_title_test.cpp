// The title screen and its main menu, driven through the real shell.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell_driver.h"

namespace {

// Drives the title screen through the shell global g: each case queues input events, runs frames
// with a controlled clock and then reads the shell's fields and menu texts. The Title fixture
// supplies the steps the cases share: start afresh, move the cursor, choose, start and pause a
// game. An event takes effect when the next frame reads it, so a helper that presses a key also
// runs a frame before anyone looks at the result. Menu choices count from 1, while this table of
// the idle menu's lines counts from 0.
const char* const IDLE_TEXTS[7] = {
    "Start Game!", "Rules/Difficulty...", "Controls...", "Game Mode  = Marathon",
    "Time Limit = 05:00", "Graphics/Sound...", "Quit"};

// Formats milliseconds as minutes, seconds and hundredths, dropping the last digit rather than
// rounding: 125678 gives 2 minutes, 125 % 60 = 5 seconds and 12567 % 100 = 67 hundredths, so
// "02:05.67".
std::string clock_text(Uint32 t)
{
    char s[32];
    snprintf(s, sizeof(s), "%02u:%02u.%02u", t / 60000, (t / 1000) % 60, (t / 10) % 100);
    return s;
}

class Title : public ShellTest {
protected:
    // A fresh run of the shell, for one case of a table.
    void Restart(const char* config = "")
    {
        TearDown();
        g = GameShell();
        StartShell(config);
    }

    std::string Line(int n) { return text_line(g.mainMenu->text, n); }
    int State(int n) { return g.mainMenu->GetState(n); }

    // Puts the main menu's cursor on choice n by DOWN presses from choice 1.
    void CursorTo(int n)
    {
        g.mainMenu->SetChoice(1);
        // Ten presses are more than one lap of the seven choices, so the limit stops the search
        // for an unreachable choice without cutting short a valid one.
        for (int i = 0; i < 10 && g.mainMenu->GetChoice() != n; i++) {
            Press(SDLK_DOWN);
            Frame();
        }
        ASSERT_EQ(g.mainMenu->GetChoice(), n);
    }

    // Which action runs depends on the menu's present state: choice 2 opens the rules when idle
    // but ends the game during a pause.
    void Choose(int n)
    {
        CursorTo(n);
        Press(SDLK_RETURN);
        Frame();
    }

    // Choice 4 toggles the mode, so this must be called from marathon mode; a call in timed mode
    // would switch back and fail the assertion.
    void SwitchToTimed()
    {
        Choose(4);
        ASSERT_FALSE(g.marathonMode);
    }

    // ESC on the title screen, then the play tick that sets the game up.
    void StartGame()
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        Press(SDLK_ESCAPE);
        // The first frame only changes the screen, and the second one sets inGame. Tests that read
        // the clocks or the piece need both.
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        Frame();
        ASSERT_TRUE(g.inGame);
    }

    // A paused game is the pair checked here: the title screen is showing while inGame stays true.
    // An idle title screen has inGame false.
    void Pause()
    {
        Press(SDLK_ESCAPE);
        Frame();
        ASSERT_EQ(g.state, TITLE_SCREEN);
        ASSERT_TRUE(g.inGame);
    }

    // Cursor positions met by repeated presses of key from choice 1.
    std::vector<int> Walk(SDLKey key, int presses)
    {
        g.mainMenu->SetChoice(1);
        std::vector<int> seen;
        for (int i = 0; i < presses; i++) {
            Press(key);
            Frame();
            seen.push_back(g.mainMenu->GetChoice());
        }
        return seen;
    }

    // Gives the piece sheet of one of the five drawn objects, i from 0 to 4 without a check.
    // Callers compare the pointers to tell whether a sheet was replaced.
    SDL_Surface* Sheets(int i)
    {
        SDL_Surface* s[] = {g.tetrad->pieces, g.nextTetrad->pieces, g.ball->pieces,
                            g.paddle->pieces, g.bucket->pieces};
        return s[i];
    }

    // SDL's key codes for lower-case letters equal their ASCII codes, which makes the cast valid
    // for strings such as "xmas". All the presses are queued first and a single frame reads them
    // in order.
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; k++)
            Press((SDLKey)*k);
        Frame();
    }
};

}  // namespace

TEST_F(Title, MainMenuStartsWithItsSevenIdleChoices)
{
    ASSERT_EQ(g.mainMenu->NumChoices(), 7);
    for (int n = 1; n <= 7; n++) {
        EXPECT_EQ(Line(n), IDLE_TEXTS[n - 1]) << "choice " << n;
        EXPECT_EQ(State(n), n == 5 ? MENU_DISABLED : MENU_NORMAL) << "choice " << n;
    }
    EXPECT_EQ(g.mainMenu->x, 72);
    EXPECT_EQ(g.mainMenu->y, 88);
    EXPECT_EQ(g.mainMenu->GetChoice(), 1);
    EXPECT_TRUE(g.mainMenu->IsActive());
    EXPECT_TRUE(g.marathonMode);
    EXPECT_EQ(g.timeLimit, 300000u);
    EXPECT_FALSE(g.inGame);
    EXPECT_EQ(g.state, TITLE_SCREEN);
}

TEST_F(Title, EveryFramePrintsTheScreenName)
{
    StdoutCapture out;
    Frame();
    Frame();
    EXPECT_EQ(out.Text(), "TITLE_SCREEN\nTITLE_SCREEN\n");
}

TEST_F(Title, EscapeAndStartGameBothStartANewGame)
{
    // Four inputs that must have the same effect. The last three act on the cursor's choice, which
    // is 1 after a restart, while ESC needs no cursor.
    const struct {
        const char* name;
        void (*act)();
    } cases[] = {
        {"ESC", [] { Press(SDLK_ESCAPE); }},
        {"RETURN on Start Game!", [] { Press(SDLK_RETURN); }},
        {"mouse button", [] { MouseButton(); }},
        {"joystick button 1", [] { JoyButton(SDL_JOYBUTTONDOWN, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Frame();
        c.act();
        Frame(40);
        // The clock moves only when a frame advances it, so the time read here is still the one
        // the frame worked with, and the start times below can be compared exactly.
        Uint32 t = get_ticks();
        EXPECT_EQ(g.state, PLAY_SCREEN);
        EXPECT_FALSE(g.inGame) << "the play tick sets the game up";
        EXPECT_EQ(Line(1), "Resume Game");
        EXPECT_EQ(Line(2), "End Current Game");
        EXPECT_EQ(State(4), MENU_DISABLED);
        EXPECT_EQ(State(5), MENU_DISABLED);
        EXPECT_EQ(g.pausedElapsed, 0u);
        EXPECT_EQ(g.gameStart, t);
        EXPECT_EQ(g.opt->ruleclock, t) << "the rule clock starts with the game";
        EXPECT_EQ(g.ball->lastmove, t) << "the ball does not jump";

        Frame();
        EXPECT_TRUE(g.inGame);
        EXPECT_EQ(g.state, PLAY_SCREEN);
        EXPECT_EQ(g.score, 0);
    }
}

// A pause of any length, spent on the title screen and on the high-score
// tables it turns to, leaves the game's clocks where they were.
TEST_F(Title, ResumeContinuesWithTheClockOfThePause)
{
    // The longest pause exceeds the idle wait of 8000 ms, so those cases pass through the
    // high-score screen; the pause of 0 resumes without idle frames between.
    const struct {
        bool timed;
        Uint32 pause;
    } cases[] = {{false, 0}, {false, 7000}, {false, 100000}, {true, 0}, {true, 7000}, {true, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timed ? "timed" : "marathon") + ", pause " +
                     std::to_string(c.pause));
        Restart();
        if (c.timed)
            SwitchToTimed();
        StartGame();
        Frames(3000, 20);
        ASSERT_EQ(g.state, PLAY_SCREEN);

        Press(SDLK_ESCAPE);
        Frame(20);
        Uint32 paused = get_ticks();
        ASSERT_EQ(g.state, TITLE_SCREEN);
        // Resuming must move the start time and the deadline by the length of the pause. A game
        // started at 2000 and paused at 5000 has 3000 elapsed; resumed at 105000, its start must
        // read 102000. With a 300000 limit the deadline moves from 302000 to 402000, and 297000
        // remain both times.
        Uint32 elapsed = paused - g.gameStart;
        Uint32 remaining = g.deadline - paused;
        Uint32 ruleElapsed = g.opt->ruleclock;   // the rule clock holds its elapsed time

        Frames(c.pause, 200);
        // The title and the high scores take turns while nothing happens, so a long pause may end
        // on either one. A key press leads back to the title, from which ESC resumes.
        if (g.state == HIGHSCORE_SCREEN) {
            Press(SDLK_b);
            Frame();
        }
        ASSERT_EQ(g.state, TITLE_SCREEN);
        ASSERT_EQ(Line(1), "Resume Game");
        Press(SDLK_ESCAPE);
        Frame(30);
        Uint32 resumed = get_ticks();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        EXPECT_TRUE(g.inGame);
        EXPECT_EQ(resumed - g.gameStart, elapsed);
        if (c.timed) {
            EXPECT_EQ(g.deadline - resumed, remaining);
        }
        // On resuming, the rule clock turns from an elapsed time back into a start time, so the
        // subtraction must give the value it held during the pause.
        EXPECT_EQ(resumed - g.opt->ruleclock, ruleElapsed);

        // A frame of 0 ms redraws the timer without moving the clock, so its text must match the
        // saved time to the hundredth: remaining time in a timed game, elapsed time in marathon.
        Frame(0);
        EXPECT_EQ(g.state, PLAY_SCREEN);
        EXPECT_STREQ(g.timerText->text, clock_text(c.timed ? remaining : elapsed).c_str());
    }
}

// Wherever the cursor was when ESC started the game, the pause shows it on
// "Resume Game", so that RETURN goes back to the same game.
TEST_F(Title, PausingOpensTheMenuOnResumeGame)
{
    const struct {
        int line;
        bool padStart;   // the pause from the pad's Start, else ESC
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {6, false}, {7, false},
                 {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cursor on " + std::to_string(c.line) + (c.padStart ? ", Start" : ", ESC"));
        Restart();
        CursorTo(c.line);
        StartGame();
        Frames(1000, 20);
        // Kept to show after the resume that the same game goes on and no new one was set up.
        int pieceType = g.tetrad->GetType();
        if (c.padStart)
            JoyButton(SDL_JOYBUTTONDOWN, 6);
        else
            Press(SDLK_ESCAPE);
        Frame();
        ASSERT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(g.mainMenu->GetChoice(), 1);
        EXPECT_EQ(Line(1), "Resume Game");

        Press(SDLK_RETURN);
        Frame();
        EXPECT_EQ(g.state, PLAY_SCREEN) << "RETURN resumes";
        EXPECT_TRUE(g.inGame) << "the same game";
        EXPECT_EQ(g.tetrad->GetType(), pieceType);
        EXPECT_EQ(Line(2), "End Current Game");
    }
}

TEST_F(Title, EndingAGameRestoresTheIdleMenuAndRecordsNoScore)
{
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "marathon");
        Restart();
        if (timed)
            SwitchToTimed();
        int tables[SCORE_MODES][SCORE_PLACES];
        // The tables are copied before the game so that the comparison after its end covers every
        // place in every mode.
        memcpy(tables, g.opt->highscores, sizeof(tables));
        StartGame();
        Frames(2000, 20);
        Pause();
        // The values planted from here on differ from what a reset leaves. Without them the checks
        // below could pass even if ending the game reset nothing, and a score this high would show
        // in the tables if it were recorded.
        g.score = 999999;
        g.ballsLost = g.wellRestarts = g.linesSinceSpeedUp = 3;
        g.bucket->cell[0] = 3;
        g.messageText->SetText("Something else");

        Choose(2);
        Uint32 t = get_ticks();
        EXPECT_FALSE(g.inGame);
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_FALSE(g.nameEntry);
        EXPECT_EQ(g.mainMenu->GetChoice(), 1);
        for (int n = 1; n <= 7; n++) {
            if (n != 4) {
                EXPECT_EQ(Line(n), IDLE_TEXTS[n - 1]) << "choice " << n;
            }
        }
        // The mode outlasts the game, so this line is checked apart from the idle texts. "Timed"
        // carries three spaces to match the eight letters of "Marathon".
        EXPECT_EQ(Line(4), timed ? "Game Mode  = Timed   " : "Game Mode  = Marathon");
        EXPECT_EQ(State(4), MENU_NORMAL);
        EXPECT_EQ(State(5), timed ? MENU_NORMAL : MENU_DISABLED);
        EXPECT_STREQ(g.messageText->text, "Welcome to KLOB!");
        EXPECT_EQ(g.messageShownAt, t);
        EXPECT_EQ(g.ballsLost, 0);
        EXPECT_EQ(g.wellRestarts, 0);
        EXPECT_EQ(g.linesSinceSpeedUp, 0);
        EXPECT_EQ(g.bucket->cell[0], 0) << "the well is made anew";
        EXPECT_EQ(g.tetrad->GetMoves(), 0) << "a fresh piece";
        EXPECT_EQ(g.ball->lastmove, t) << "the ball is launched anew";
        EXPECT_EQ(g.opt->ruleclock, t);
        EXPECT_EQ(memcmp(tables, g.opt->highscores, sizeof(tables)), 0);

        // Gives a name entry or a change of screen that came a few frames late the time to show
        // itself.
        Frames(500);
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_FALSE(g.nameEntry);

        StartGame();
        EXPECT_EQ(g.score, 0) << "the next game starts from nothing";
    }
}

TEST_F(Title, ModeAndTimeLimitLinesStayOutOfReachAsTheyShould)
{
    EXPECT_EQ(Walk(SDLK_DOWN, 6), (std::vector<int>{2, 3, 4, 6, 7, 1}))
        << "marathon: no time limit";
    SwitchToTimed();
    EXPECT_EQ(Walk(SDLK_DOWN, 7), (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(Walk(SDLK_UP, 7), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));

    g.mainMenu->SetChoice(1);
    StartGame();
    Pause();
    EXPECT_EQ(Walk(SDLK_DOWN, 5), (std::vector<int>{2, 3, 6, 7, 1})) << "during a game";
    EXPECT_EQ(Walk(SDLK_UP, 5), (std::vector<int>{7, 6, 3, 2, 1}));
}

// While a game runs the mode and time-limit lines are disabled: a cursor
// found on one (the pause puts it on "Resume Game", so only by hand here)
// does nothing there.
TEST_F(Title, ADisabledChoiceDoesNothing)
{
    const struct {
        const char* name;
        void (*act)();
    } forms[] = {
        {"RETURN", [] { Press(SDLK_RETURN); }},
        {"mouse button", [] { MouseButton(); }},
        {"joystick button 1", [] { JoyButton(SDL_JOYBUTTONDOWN, 1); }},
    };
    for (const auto& f : forms) {
        for (int line : {4, 5}) {
            SCOPED_TRACE(std::string(f.name) + " on choice " + std::to_string(line));
            Restart();
            // Timed mode leaves both lines enabled until the game starts, so CursorTo can reach
            // either. It also means that a stray toggle of the mode would show as marathonMode
            // turning true.
            SwitchToTimed();
            CursorTo(line);
            StartGame();
            Pause();
            // The pause moved the cursor to choice 1 and the arrow keys skip disabled lines, so
            // the cursor has to be set directly.
            g.mainMenu->SetChoice(line);
            ASSERT_EQ(State(line), MENU_DISABLED);
            // Copied as a string, since comparing the menu's text with itself later would hide a
            // change made in place.
            std::string before = g.mainMenu->text;

            f.act();
            Frame();
            EXPECT_EQ(g.state, TITLE_SCREEN);
            EXPECT_TRUE(g.inGame);
            EXPECT_FALSE(g.marathonMode);
            EXPECT_EQ(g.timeLimit, 300000u);
            EXPECT_EQ(std::string(g.mainMenu->text), before);
            EXPECT_EQ(State(5), MENU_DISABLED);

            Frames(200);
            EXPECT_EQ(g.state, TITLE_SCREEN) << "and the game stays paused";
        }
    }
}

TEST_F(Title, ModeAndTimeLimitCycleWithTheirTexts)
{
    Choose(4);
    EXPECT_FALSE(g.marathonMode);
    EXPECT_EQ(Line(4), "Game Mode  = Timed   ");
    EXPECT_EQ(State(5), MENU_NORMAL);

    CursorTo(5);
    // The limit starts at 5 minutes and goes on to 10, 2, 5 and 10 again; the fourth step shows
    // that the cycle repeats. It ends on 10 minutes, which the later checks build on.
    const struct {
        Uint32 limit;
        const char* text;
    } cycle[] = {{600000, "Time Limit = 10:00"},
                 {120000, "Time Limit = 02:00"},
                 {300000, "Time Limit = 05:00"},
                 {600000, "Time Limit = 10:00"}};
    for (const auto& c : cycle) {
        Press(SDLK_RETURN);
        Frame();
        EXPECT_EQ(g.timeLimit, c.limit);
        EXPECT_EQ(Line(5), c.text);
        EXPECT_EQ(g.state, TITLE_SCREEN);
    }

    Choose(4);
    EXPECT_TRUE(g.marathonMode);
    EXPECT_EQ(Line(4), "Game Mode  = Marathon");
    EXPECT_EQ(State(5), MENU_DISABLED);
    EXPECT_EQ(Line(5), "Time Limit = 10:00") << "the limit is kept for the next timed game";

    Choose(4);
    CursorTo(5);
    // One more step from the kept 10 minutes wraps to 2, so the game started below must have its
    // deadline 120000 ms after its start.
    Press(SDLK_RETURN);
    Frame();
    ASSERT_EQ(g.timeLimit, 120000u);
    StartGame();
    EXPECT_EQ(g.deadline - g.gameStart, 120000u) << "a timed game runs for the chosen limit";
}

TEST_F(Title, OtherChoicesOpenTheirScreens)
{
    // Choices 2 and 6 lead to the same screen state, so only the active menu tells the rules from
    // the graphics settings.
    const struct {
        int choice;
        int state;
        bool graphicsActive;
        bool rulesActive;
    } cases[] = {{2, OPTION_SCREEN, false, true},
                 {3, CONTROL_SCREEN, true, false},
                 {6, OPTION_SCREEN, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Restart();
        Choose(c.choice);
        EXPECT_EQ(g.state, c.state);
        EXPECT_EQ(g.opt->graphicsmenu.IsActive(), c.graphicsActive);
        EXPECT_EQ(g.opt->rulesmenu.IsActive(), c.rulesActive);
        EXPECT_FALSE(g.inGame);
    }
}

TEST_F(Title, QuitChoiceQKeyAndWindowCloseEndTheLoop)
{
    const struct {
        const char* name;
        void (*act)();
    } cases[] = {
        {"q", [] { Press(SDLK_q); }},
        {"SDL_QUIT", [] { Quit(); }},
        {"Quit", [] {
             for (int i = 0; i < 5; i++)
                 Press(SDLK_DOWN);
             Press(SDLK_RETURN);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Frame();
        EXPECT_FALSE(g.quit);
        c.act();
        Frame();
        EXPECT_TRUE(g.quit);
        EXPECT_EQ(g.state, TITLE_SCREEN);
    }
}

// Full screen is on in a fresh settings record; two presses switch it off
// and on again, in the settings and in the mode the screen is opened in.
TEST_F(Title, FTogglesFullScreenInTheSettingsAndOnScreen)
{
    ASSERT_NE(g.opt->GetVideoFlags() & SDL_FULLSCREEN, 0u);
    // The expected state after each press: off first, since the settings begin with full screen
    // on, then on again.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "back on" : "off");
        Press(SDLK_f);
        Frame();
        EXPECT_EQ((g.opt->GetVideoFlags() & SDL_FULLSCREEN) != 0, full);
        EXPECT_EQ(g.opt->GetVideoFlags() & ~SDL_FULLSCREEN, 0u) << "no other flag changes";
        // Setting a video mode in SDL can return a different surface, so a pointer kept from
        // before the switch may no longer be the screen.
        ASSERT_EQ(g.screen, SDL_GetVideoSurface()) << "the shell draws on the new screen";
        EXPECT_EQ((g.screen->flags & SDL_FULLSCREEN) != 0, full);
        EXPECT_EQ(g.screen->w, 320);
        EXPECT_EQ(g.screen->h, 240);
        EXPECT_EQ(g.screen->format->BitsPerPixel, g.opt->GetVideoBpp());
        // SDL_QUERY reads the cursor's state without changing it; the pointer must stay hidden
        // after the mode switch.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        EXPECT_EQ(g.state, TITLE_SCREEN);
        Frame();
    }
}

TEST_F(Title, MouseAndJoystickDriveTheMenu)
{
    // Vertical mouse motion adds up across events, and the cursor moves once the sum passes 40: 20
    // + 21 = 41 moves it, 40 alone does not. Two motions of 41 make two steps. Sideways motion of
    // mouse or stick does nothing, and joystick buttons 100 and 101 act as up and down.
    const struct {
        const char* name;
        void (*act)();
        int choice;
        int state;
    } cases[] = {
        {"mouse down 41 in steps", [] { MouseMotion(5, 20); MouseMotion(0, 21); }, 2, TITLE_SCREEN},
        {"mouse down 40", [] { MouseMotion(0, 40); }, 1, TITLE_SCREEN},
        {"mouse up 41", [] { MouseMotion(0, -41); }, 7, TITLE_SCREEN},
        {"mouse sideways", [] { MouseMotion(300, 0); }, 1, TITLE_SCREEN},
        {"stick down and back", [] { JoyAxis(1, 20000); JoyAxis(1, 0); }, 2, TITLE_SCREEN},
        {"stick up", [] { JoyAxis(1, -20000); }, 7, TITLE_SCREEN},
        {"stick sideways", [] { JoyAxis(0, 20000); }, 1, TITLE_SCREEN},
        {"button 101", [] { JoyButton(SDL_JOYBUTTONDOWN, 101); }, 2, TITLE_SCREEN},
        {"button 100", [] { JoyButton(SDL_JOYBUTTONDOWN, 100); }, 7, TITLE_SCREEN},
        {"button 2", [] { JoyButton(SDL_JOYBUTTONDOWN, 2); }, 1, TITLE_SCREEN},
        {"button 101 then 1", [] {
             JoyButton(SDL_JOYBUTTONDOWN, 101);
             JoyButton(SDL_JOYBUTTONDOWN, 101);
             JoyButton(SDL_JOYBUTTONDOWN, 1);
         }, 3, CONTROL_SCREEN},
        {"mouse down twice and click", [] {
             MouseMotion(0, 41);
             MouseMotion(0, 41);
             MouseButton(SDL_BUTTON_RIGHT);
         }, 3, CONTROL_SCREEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Frame();
        c.act();
        Frame();
        EXPECT_EQ(g.mainMenu->GetChoice(), c.choice);
        EXPECT_EQ(g.state, c.state);
        // Mouse and joystick events are turned into key presses that go back on the queue. The
        // frame must read those too, or the cursor would lag a frame behind the input.
        EXPECT_EQ(Pending(), 0) << "pushed keys are read in the same frame";
    }
}

TEST_F(Title, IdleForMoreThanEightSecondsShowsTheHighScores)
{
    // The shell started at 1000.
    Frames(8000, 16);
    // Sets the clock to the exact limit, whatever the frames before added up to: 9000 - 1000 =
    // 8000 keeps the title, and one millisecond more leaves it.
    ticks_set(9000);
    Frame(0);
    EXPECT_EQ(g.state, TITLE_SCREEN) << "8000 ms exactly is not more";
    Frame(1);
    EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
    // The new screen's own wait counts from the moment of the switch.
    EXPECT_EQ(g.screenTimer, 9001u);
}

TEST_F(Title, AnyEventRestartsTheIdleWait)
{
    // None of these inputs moves the cursor or chooses anything, so the restarted wait is the one
    // effect to look for.
    const struct {
        const char* name;
        void (*act)();
    } cases[] = {
        {"an unused key", [] { Press(SDLK_b); }},
        {"a key release", [] { Release(SDLK_DOWN); }},
        {"a small mouse motion", [] { MouseMotion(1, 1); }},
        {"a centred stick", [] { JoyAxis(1, 0); }},
        {"an unused joystick button", [] { JoyButton(SDL_JOYBUTTONDOWN, 3); }},
        {"a joystick button release", [] { JoyButton(SDL_JOYBUTTONUP, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ticks_set(8000);
        Frame(0);
        c.act();
        Frame(0);
        Uint32 seen = g.screenTimer;
        EXPECT_EQ(seen, g.prevFrame) << "restarted at the frame's start";
        EXPECT_EQ(g.state, TITLE_SCREEN);
        // Measured from the event, exactly 8000 ms still keeps the title, and the extra
        // millisecond in the second frame below brings up the high scores.
        ticks_set(seen + 8000);
        Frame(0);
        EXPECT_EQ(g.state, TITLE_SCREEN) << "the wait starts again from the event";
        Frame(1);
        EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
    }
}

TEST_F(Title, HolidaySequenceStepsAsItsTableSays)
{
    // Each row gives the step before, the key and the step after. The right letter advances: x
    // from 0, m from 1, a from 2, s from 3. A misplaced m or a goes back to 0, while a misplaced x
    // or s and other keys leave the step alone.
    const struct {
        int from;
        SDLKey key;
        int to;
    } cases[] = {
        {0, SDLK_x, 1}, {1, SDLK_x, 1}, {2, SDLK_x, 2}, {3, SDLK_x, 3}, {4, SDLK_x, 4},
        {0, SDLK_m, 0}, {1, SDLK_m, 2}, {2, SDLK_m, 0}, {3, SDLK_m, 0}, {4, SDLK_m, 0},
        {0, SDLK_a, 0}, {1, SDLK_a, 0}, {2, SDLK_a, 3}, {3, SDLK_a, 0}, {4, SDLK_a, 0},
        {0, SDLK_s, 0}, {1, SDLK_s, 1}, {2, SDLK_s, 2}, {3, SDLK_s, 4}, {4, SDLK_s, 4},
        {1, SDLK_b, 1}, {2, SDLK_z, 2}, {3, SDLK_RETURN, 3}, {3, SDLK_DOWN, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + SDL_GetKeyName(c.key));
        // Setting the step directly makes each row independent of the ones before it.
        g.holidayStep = c.from;
        g.mainMenu->SetChoice(3);   // RETURN opens the controls; put it back below
        SDL_Surface* before[5];
        for (int i = 0; i < 5; i++)
            before[i] = Sheets(i);
        Press(c.key);
        Frame();
        EXPECT_EQ(g.holidayStep, c.to);
        // Only the last letter at the right step replaces the sheets, and then all five of them
        // change.
        bool switched = c.from == 3 && c.key == SDLK_s;
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(Sheets(i) != before[i], switched) << "sheet of object " << i;
        // The RETURN row opens the controls screen; the rows after it need the title screen to
        // read their keys.
        g.state = TITLE_SCREEN;
    }
}

TEST_F(Title, HolidayArtComesWithEveryCompletion)
{
    Restart("soundfx = 0\n");
    ASSERT_FALSE(g.opt->GetSoundFx());
    SDL_Surface* plain = read_image("media/pieces.png");
    SDL_Surface* holiday = read_image("media/pieces-xmas.png");
    ASSERT_TRUE(plain && holiday);
    // Finds the first pixel in which the two sheets differ. Its colour alone then tells which
    // sheet an object uses.
    int px = -1, py = -1;
    for (int y = 0; y < plain->h && px < 0; y++)
        for (int x = 0; x < plain->w && px < 0; x++)
            if (pixel_rgb(plain, x, y) != pixel_rgb(holiday, x, y))
                px = x, py = y;
    ASSERT_GE(px, 0) << "the two sheets differ somewhere";
    ASSERT_EQ(pixel_rgb(g.ball->pieces, px, py), pixel_rgb(plain, px, py));

    // Silences every channel first, so that a sound found on the event channel later must come
    // from the completed word.
    Mix_HaltChannel(-1);
    Type("xmas");
    EXPECT_EQ(g.holidayStep, 4);
    SDL_Surface* first[5];
    for (int i = 0; i < 5; i++) {
        first[i] = Sheets(i);
        ASSERT_NE(first[i], nullptr);
        EXPECT_EQ(pixel_rgb(first[i], px, py), pixel_rgb(holiday, px, py)) << "object " << i;
    }
    EXPECT_TRUE(Mix_Playing(CHANNEL_EVENT)) << "the chime plays even with the effects off";

    // The step stands at 4, where x leaves it, m sets it to 0, and a and s keep it there. This
    // second word therefore completes nothing and the sheets stay the same.
    Type("xmas");
    EXPECT_EQ(g.holidayStep, 0) << "x does nothing after a completion, m resets";
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Sheets(i), first[i]);

    // Now the word starts from 0 and runs through 1, 2 and 3 to 4, so the sheets are loaded once
    // more: new surfaces with the same picture.
    Type("xmas");
    EXPECT_EQ(g.holidayStep, 4);
    for (int i = 0; i < 5; i++) {
        EXPECT_NE(Sheets(i), first[i]) << "Xmas is called again, object " << i;
        EXPECT_EQ(pixel_rgb(Sheets(i), px, py), pixel_rgb(holiday, px, py));
    }
    EXPECT_EQ(g.state, TITLE_SCREEN);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(holiday);
}
