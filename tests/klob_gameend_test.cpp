// The end of a game through the real shell: the game-over screen and its
// pictures, the way on to the title screen or the name entry, the name
// entry itself with the name saved into klob-config, the high-score tables
// in turn.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell_driver.h"

namespace {

const char* const SCORE_KEYS[SCORE_MODES] = {"scoremarathon", "score2min", "score5min",
                                             "score10min"};

const Uint32 LIMIT_OF_TABLE[SCORE_MODES] = {0, TIME_LIMIT_2, TIME_LIMIT_5, TIME_LIMIT_10};

class GameEnd : public ShellTest {
protected:
    // A fresh run of the shell; without config, none of the last run's.
    void Restart(const char* config = "")
    {
        TearDown();
        remove("klob-config");
        g = GameShell();
        StartShell(config);
    }

    // Starts a game of the given table's mode from the title screen; the
    // ball waits at its launch place for good.
    void StartGame(int table)
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        bool timed = table != SCORE_MARATHON;
        if (timed == g.marathonMode) {
            g.mainMenu->SetChoice(4);
            Press(SDLK_RETURN);
            Frame();
        }
        for (int i = 0; i < 3 && timed && g.timeLimit != LIMIT_OF_TABLE[table]; i++) {
            g.mainMenu->SetChoice(5);
            Press(SDLK_RETURN);
            Frame();
        }
        g.ball->launch = 0x7fffffff;
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_TRUE(g.inGame);
        ASSERT_EQ(g.marathonMode, !timed);
        if (timed) {
            ASSERT_EQ(g.timeLimit, LIMIT_OF_TABLE[table]);
        }
    }

    // Ends the running game with score: its time runs out, or (marathon)
    // a fresh piece finds the well full up to the entry.
    void EndGame(Sint32 score)
    {
        g.score = score;
        if (g.marathonMode) {
            memset(g.bucket->cell, 0, sizeof(g.bucket->cell));
            for (int i = 20; i < WELL_CELLS; i++)
                g.bucket->cell[i] = i % WELL_COLUMNS ? (2 | CELL_PLACED) : 0;
            g.tetrad->Init(2);
            g.lastDrop = get_ticks() - g.fallDelay;
            Frame();
        } else {
            Frame(g.deadline - get_ticks() + 1);
        }
        ASSERT_EQ(g.state, GAMEOVER_SCREEN);
    }

    // Plays a game of table to its end and continues from the game-over
    // screen.
    void PlayAndContinue(int table, Sint32 score)
    {
        StartGame(table);
        EndGame(score);
        Frame();
        Press(SDLK_RETURN);
        Frame();
    }

    // Types keys on the name entry: letters and other characters as
    // themselves, capitals with the left Shift, '^' puts the right Shift
    // on the next letter, '<' is backspace, '[' and ']' the Shift keys on
    // their own.
    static void Type(const char* keys)
    {
        SDLMod mod = KMOD_NONE;
        for (const char* k = keys; *k; k++) {
            char c = *k;
            if (c == '^') {
                mod = KMOD_RSHIFT;
                continue;
            }
            if (c == '<')
                Press(SDLK_BACKSPACE);
            else if (c == '[')
                Press(SDLK_LSHIFT, KMOD_LSHIFT);
            else if (c == ']')
                Press(SDLK_RSHIFT, KMOD_RSHIFT);
            else if (c >= 'A' && c <= 'Z')
                Press((SDLKey)(c + 32), KMOD_LSHIFT);
            else
                Press((SDLKey)c, mod);
            mod = KMOD_NONE;
        }
    }

    std::string NameLine() { return text_line(g.nameMenu->text, 3); }

    // The value and name klob-config holds for a table's place (from 0).
    static std::string ConfigEntry(int table, int place)
    {
        std::vector<std::string> lines = split_lines(read_file("klob-config"));
        int seen = 0;
        std::string key = std::string(SCORE_KEYS[table]) + " = ";
        for (const std::string& l : lines)
            if (l.compare(0, key.size(), key) == 0 && seen++ == place)
                return l.substr(key.size());
        return "<none>";
    }

    // Which end picture the screen shows, judged on the pixels where the
    // three pictures are opaque and differ ("" when none matches).
    std::string Picture()
    {
        struct Ref {
            const char* name;
            SDL_Surface* onBlack;
            SDL_Surface* onWhite;
        } refs[3] = {{"youlose", nullptr, nullptr}, {"gameover", nullptr, nullptr},
                     {"timeup", nullptr, nullptr}};
        SDL_PixelFormat* f = g.screen->format;
        for (int i = 0; i < 3; i++) {
            for (int white = 0; white < 2; white++) {
                SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, f->BitsPerPixel,
                                                      f->Rmask, f->Gmask, f->Bmask, f->Amask);
                SDL_FillRect(s, nullptr, white ? SDL_MapRGB(s->format, 255, 255, 255) : 0);
                if (i == 2)
                    draw_gameover(s);
                else
                    draw_gameover(s, i == 0 ? 0 : 15000);
                (white ? refs[i].onWhite : refs[i].onBlack) = s;
            }
        }
        // a picture's own points: opaque there, and unlike the other two;
        // below the clock label, which the screen draws over the picture
        int points[3] = {0, 0, 0}, matches[3] = {0, 0, 0};
        for (int y = 60; y < 240; y++) {
            for (int x = 0; x < 320; x++) {
                Uint32 px[3];
                bool opaque[3];
                for (int i = 0; i < 3; i++) {
                    px[i] = pixel_rgb(refs[i].onBlack, x, y);
                    opaque[i] = px[i] == pixel_rgb(refs[i].onWhite, x, y);
                }
                Uint32 on = pixel_rgb(g.screen, x, y);
                for (int i = 0; i < 3; i++) {
                    bool own = opaque[i];
                    for (int j = 0; j < 3; j++)
                        own = own && (j == i || !opaque[j] || px[j] != px[i]);
                    points[i] += own;
                    matches[i] += own && on == px[i];
                }
            }
        }
        for (Ref& r : refs) {
            SDL_FreeSurface(r.onBlack);
            SDL_FreeSurface(r.onWhite);
        }
        std::string shown;
        for (int i = 0; i < 3; i++) {
            EXPECT_GT(points[i], 100) << refs[i].name << " can be told apart";
            if (points[i] > 0 && matches[i] == points[i])
                shown += refs[i].name;
        }
        return shown;
    }
};

}  // namespace

TEST_F(GameEnd, GameOverScreenShowsTheEndPicture)
{
    const struct {
        const char* name;
        int table;
        Uint32 played;   // game time when the screen is drawn (marathon)
        const char* picture;
    } cases[] = {
        {"marathon, 10 s", SCORE_MARATHON, 10000, "youlose"},
        {"marathon, 14999 ms", SCORE_MARATHON, 14999, "youlose"},
        {"marathon, 15000 ms", SCORE_MARATHON, 15000, "gameover"},
        {"marathon, 5 minutes", SCORE_MARATHON, 300000, "gameover"},
        {"time up", SCORE_2MIN, 0, "timeup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(c.table);
        if (c.table == SCORE_MARATHON)
            Frame(c.played - 16 - (get_ticks() - g.gameStart));
        EndGame(420);
        std::string clock = g.timerText->text;
        Frame(0);
        EXPECT_EQ(g.state, GAMEOVER_SCREEN);
        EXPECT_EQ(Picture(), c.picture);
        EXPECT_STREQ(g.scoreText->text, "00000420");
        if (c.table == SCORE_MARATHON)
            EXPECT_EQ(g.timerText->text, clock) << "the last play frame's clock";
        else
            EXPECT_STREQ(g.timerText->text, "00:00.00");
    }

    // staying on the screen: the picture changes once 15 s of game time
    // have gone
    Restart();
    StartGame(SCORE_MARATHON);
    Frame(10000);
    EndGame(0);
    Frame(0);
    EXPECT_EQ(Picture(), "youlose");
    Frames(5000, 100);
    EXPECT_EQ(Picture(), "gameover");
    EXPECT_EQ(g.state, GAMEOVER_SCREEN);
}

TEST_F(GameEnd, GameOverScreenContinuesOnReturnEscSpaceAndButtons)
{
    enum Ev { KEY, MOUSE_BUTTON, JOY_BUTTON, MOUSE_MOTION, JOY_AXIS, WINDOW_CLOSE };
    const struct {
        const char* name;
        Ev ev;
        SDLKey key;
        bool continues;
    } cases[] = {
        {"RETURN", KEY, SDLK_RETURN, true},
        {"ESC", KEY, SDLK_ESCAPE, true},
        {"SPACE", KEY, SDLK_SPACE, true},
        {"mouse button", MOUSE_BUTTON, SDLK_UNKNOWN, true},
        {"joystick button", JOY_BUTTON, SDLK_UNKNOWN, true},
        {"a letter", KEY, SDLK_a, false},
        {"an arrow", KEY, SDLK_DOWN, false},
        {"mouse motion", MOUSE_MOTION, SDLK_UNKNOWN, false},
        {"joystick axis", JOY_AXIS, SDLK_UNKNOWN, false},
        {"window close", WINDOW_CLOSE, SDLK_UNKNOWN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(SCORE_MARATHON);
        EndGame(0);
        Frame();
        switch (c.ev) {
        case KEY: Press(c.key); break;
        case MOUSE_BUTTON: MouseButton(); break;
        case JOY_BUTTON: JoyButton(SDL_JOYBUTTONDOWN, 3); break;
        case MOUSE_MOTION: MouseMotion(0, 100); break;
        case JOY_AXIS: JoyAxis(1, 30000); break;
        case WINDOW_CLOSE: Quit(); break;
        }
        Frame();
        EXPECT_EQ(g.state, c.continues ? TITLE_SCREEN : GAMEOVER_SCREEN);
        EXPECT_EQ(g.inGame, !c.continues);
        EXPECT_EQ(g.quit, c.ev == WINDOW_CLOSE);
        EXPECT_EQ(Pending(), 0);
    }
}

// Continue goes on to the name entry only for a score above the lowest
// entry of the game's table, and sets the next game up either way.
TEST_F(GameEnd, OnlyAHigherScoreGoesOnToTheNameEntry)
{
    for (int table = 0; table < SCORE_MODES; table++) {
        for (int above = 0; above < 2; above++) {
            SCOPED_TRACE(std::string(SCORE_KEYS[table]) + (above ? ", one more" : ", equal"));
            Restart();
            g.opt->highscores[table][SCORE_PLACES - 1] = 5000;
            StartGame(table);
            g.ballsLost = g.wellRestarts = g.linesSinceSpeedUp = 3;
            EndGame(5000 + above);
            Frame();
            int nextType = g.nextTetrad->GetType();
            Press(SDLK_RETURN);
            Frame();
            Uint32 t = get_ticks();
            EXPECT_EQ(g.scoreTable, table);
            EXPECT_EQ(g.nameEntry, above == 1);
            EXPECT_EQ(g.state, above ? HIGHSCORE_SCREEN : TITLE_SCREEN);
            EXPECT_EQ(g.screenTimer, t);
            EXPECT_FALSE(g.inGame);
            EXPECT_EQ(g.score, 5000 + above) << "kept for the name entry";
            EXPECT_EQ(g.tetrad->GetType(), nextType);
            EXPECT_EQ(g.tetrad->GetMoves(), 0);
            EXPECT_EQ(g.ballsLost, 0);
            EXPECT_EQ(g.wellRestarts, 0);
            EXPECT_EQ(g.linesSinceSpeedUp, 0);
            int filled = 0;
            for (int v : g.bucket->cell)
                filled += v != 0;
            EXPECT_EQ(filled, 0) << "a new well without junk";
            EXPECT_EQ(g.ball->lastmove, t) << "a new ball";
            EXPECT_EQ(g.messageShownAt, t);
            EXPECT_STREQ(g.messageText->text, "Welcome to KLOB!");
            EXPECT_EQ(text_line(g.mainMenu->text, 1), "Start Game!");
            EXPECT_EQ(text_line(g.mainMenu->text, 2), "Rules/Difficulty...");
            EXPECT_EQ(g.mainMenu->GetState(4), MENU_NORMAL);
            EXPECT_EQ(g.mainMenu->GetState(5), table ? MENU_NORMAL : MENU_DISABLED);

            // the first frame of the next screen keeps the entry open
            Frame();
            EXPECT_EQ(g.state, above ? HIGHSCORE_SCREEN : TITLE_SCREEN);
            EXPECT_EQ(g.nameEntry, above == 1);
            if (above) {
                EXPECT_EQ(g.shownTable, table);
            }
        }
    }
}

// A ten-minute game leaves the title screen's idle clock far behind; the
// name entry still opens on the game's table and the name is saved.
TEST_F(GameEnd, TenMinuteGameEntersItsNameIntoTheConfig)
{
    StartGame(SCORE_10MIN);
    EndGame(1234);
    Frame();
    Press(SDLK_RETURN);
    Frame();
    ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
    Frame(500);
    EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
    EXPECT_TRUE(g.nameEntry);
    EXPECT_EQ(g.shownTable, SCORE_10MIN);
    Type("Ace");
    Frame();
    EXPECT_EQ(NameLine(), "     Ace_");
    Press(SDLK_RETURN);
    Frame();
    EXPECT_FALSE(g.nameEntry);
    EXPECT_EQ(g.opt->GetHighScore(SCORE_10MIN, 0), 1234);
    EXPECT_STREQ(g.opt->highscorenames[SCORE_10MIN][0], "Ace");
    EXPECT_EQ(ConfigEntry(SCORE_10MIN, 0), "1234 : Ace");
    EXPECT_EQ(split_lines(read_file("klob-config")).size(), 78u);
    EXPECT_NE(std::string(g.highScoreText->text).find("00001234  Ace"), std::string::npos);
}

TEST_F(GameEnd, NameEntryTakesLettersShiftAndBackspace)
{
    const struct {
        const char* name;
        const char* keys;
        const char* typed;
        const char* line;
        const char* saved;   // as klob-config holds it
    } cases[] = {
        {"letters", "abc", "abc", "     abc_", "abc"},
        {"five letters fill the line", "abcde", "abcde", "     abcde", "abcde"},
        {"six letters keep the first four and the sixth", "abcdef", "abcdf", "     abcdf", "abcdf"},
        {"seven letters", "abcdefg", "abcdg", "     abcdg", "abcdg"},
        {"Shift gives capitals", "Ab^c", "AbC", "     AbC_", "AbC"},
        {"Shift keys alone", "[]a]", "a", "     a_", "a"},
        {"digits, space and punctuation are ignored", "1 .,-9", "_", "     _", "_"},
        {"RETURN at once enters the placeholder", "", "_", "     _", "_"},
        {"backspace first enters an empty name", "<", "", "     _", "_"},
        {"backspace on an empty name", "<<<", "", "     _", "_"},
        {"backspace takes the last letter", "abc<", "ab", "     ab_", "ab"},
        {"a letter after an emptied name", "<x", "x", "     x_", "x"},
        {"backspace on a full name", "abcde<", "abcd", "     abcd_", "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayAndContinue(SCORE_5MIN, 777);
        ASSERT_TRUE(g.nameEntry);
        Type(c.keys);
        Frame();
        EXPECT_STREQ(g.playerName, c.typed);
        EXPECT_EQ(NameLine(), c.line);
        EXPECT_TRUE(g.nameEntry);

        Press(SDLK_RETURN);
        Frame();
        Uint32 t = get_ticks();
        EXPECT_FALSE(g.nameEntry);
        EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
        EXPECT_EQ(g.screenTimer, t);
        EXPECT_EQ(g.opt->GetHighScore(SCORE_5MIN, 0), 777);
        EXPECT_STREQ(g.opt->highscorenames[SCORE_5MIN][0], c.typed);
        EXPECT_EQ(ConfigEntry(SCORE_5MIN, 0), std::string("777 : ") + c.saved);
        EXPECT_STREQ(g.highScoreText->text, g.opt->GetHighScoreText(SCORE_5MIN));
        EXPECT_STREQ(g.playerName, "_");
        EXPECT_EQ(NameLine(), "     _");
        EXPECT_STREQ(g.textLine, "--------");
    }
}

// Until RETURN, a joystick button or a quit, the entry stays: the tables
// do not turn and nothing else ends it.
TEST_F(GameEnd, NameEntryEndsOnlyWithReturnOrAJoystickButton)
{
    PlayAndContinue(SCORE_2MIN, -50);
    ASSERT_TRUE(g.nameEntry);
    Type("jo");
    Frame();
    for (int i = 0; i < 3; i++)
        Frame(20000);
    MouseMotion(5, 100);
    MouseButton();
    Release(SDLK_a);
    JoyAxis(1, -30000);
    JoyButton(SDL_JOYBUTTONUP, 2);
    Press(SDLK_ESCAPE);
    Frame(9000);
    EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
    EXPECT_TRUE(g.nameEntry);
    EXPECT_FALSE(g.quit);
    EXPECT_EQ(g.shownTable, SCORE_2MIN);
    EXPECT_STREQ(g.playerName, "jo");

    JoyButton(SDL_JOYBUTTONDOWN, 5);
    Frame();
    EXPECT_FALSE(g.nameEntry);
    EXPECT_EQ(g.opt->GetHighScore(SCORE_2MIN, 0), -50);
    EXPECT_STREQ(g.opt->highscorenames[SCORE_2MIN][0], "jo");
    EXPECT_EQ(ConfigEntry(SCORE_2MIN, 0), "-50 : jo");
}

// A quit (a window close, SIGTERM) while the name is typed, or in the frame
// that goes on to the entry, enters the score at once with the name typed
// so far, saves it, and ends the game; a second quit changes nothing more.
TEST_F(GameEnd, AQuitDuringTheNameEntryEntersTheScoreAndEndsTheGame)
{
    const struct {
        const char* name;
        const char* typed;       // before the frame of the quit
        void (*events)();        // that frame's events
        bool onGameOver;         // they come on the game-over screen
        const char* saved;
    } cases[] = {
        {"quit after letters", "jo", [] { Quit(); }, false, "jo"},
        {"quit with nothing typed", "", [] { Quit(); }, false, "_"},
        {"letters and a quit in one frame", "", [] { Type("ab"); Quit(); Type("c"); }, false,
         "ab"},
        {"two quits", "x", [] { Quit(); Quit(); }, false, "x"},
        {"quit, then RETURN on the game-over screen", "", [] { Quit(); Press(SDLK_RETURN); },
         true, "_"},
        {"RETURN, then quit on the game-over screen", "", [] { Press(SDLK_RETURN); Quit(); },
         true, "_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame(SCORE_5MIN);
        EndGame(4321);
        Frame();
        if (!c.onGameOver) {
            Press(SDLK_RETURN);
            Frame();
            ASSERT_TRUE(g.nameEntry);
            Type(c.typed);
            Frame();
        }
        c.events();
        Frame();
        EXPECT_TRUE(g.quit);
        EXPECT_FALSE(g.nameEntry);
        EXPECT_EQ(g.opt->GetHighScore(SCORE_5MIN, 0), 4321);
        EXPECT_STREQ(g.opt->highscorenames[SCORE_5MIN][0], c.saved);
        EXPECT_LT(g.opt->GetHighScore(SCORE_5MIN, 1), 4321) << "entered once";
        EXPECT_EQ(ConfigEntry(SCORE_5MIN, 0), std::string("4321 : ") + c.saved)
            << "saved before the shut-down";

        Mix_HaltMusic();
        shell_shutdown(g);
        started = false;
        EXPECT_EQ(ConfigEntry(SCORE_5MIN, 0), std::string("4321 : ") + c.saved);
        EXPECT_EQ(split_lines(read_file("klob-config")).size(), 78u);
    }
}

// After the entry the entered table shows for 8000 ms, then each following
// table up to the last, then the title screen with the first table next.
TEST_F(GameEnd, AfterTheEntryTheTablesTurnToTheTitleScreen)
{
    for (int table = 0; table < SCORE_MODES; table++) {
        SCOPED_TRACE(SCORE_KEYS[table]);
        Restart();
        PlayAndContinue(table, 100);
        ASSERT_TRUE(g.nameEntry);
        Press(SDLK_RETURN);
        Frame();
        for (int shown = table; shown < SCORE_MODES; shown++) {
            Frame(8000);
            EXPECT_EQ(g.shownTable, shown);
            EXPECT_EQ(g.state, HIGHSCORE_SCREEN);
            Frame(1);
        }
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(g.shownTable, 0);
        EXPECT_STREQ(g.highScoreText->text, g.opt->GetHighScoreText(0));
    }
}

// Reached from the idle title screen, the tables turn every 8000 ms, and
// any input but a key release goes back to the title screen.
TEST_F(GameEnd, IdleHighScoreTablesLeaveOnAnyInput)
{
    enum Ev {
        KEY, KEY_UP, MOUSE_MOTION, MOUSE_BUTTON, JOY_BUTTON, JOY_AXIS, SECOND_HAT, SAME_HAT,
        WINDOW_CLOSE
    };
    const struct {
        const char* name;
        Ev ev;
        bool leaves;
    } cases[] = {
        {"key", KEY, true},
        {"key release", KEY_UP, false},
        {"mouse motion", MOUSE_MOTION, true},
        {"mouse button", MOUSE_BUTTON, true},
        {"joystick button", JOY_BUTTON, true},
        {"joystick axis", JOY_AXIS, true},
        {"a hat other than the first", SECOND_HAT, true},
        {"the first hat where it was", SAME_HAT, true},
        {"window close", WINDOW_CLOSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Frame(8001);
        Frame();
        ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
        ASSERT_FALSE(g.nameEntry);
        switch (c.ev) {
        case KEY: Press(SDLK_x); break;
        case KEY_UP: Release(SDLK_x); break;
        case MOUSE_MOTION: MouseMotion(1, 0); break;
        case MOUSE_BUTTON: MouseButton(); break;
        case JOY_BUTTON: JoyButton(SDL_JOYBUTTONDOWN, 0); break;
        case JOY_AXIS: JoyAxis(0, 200); break;
        case SECOND_HAT: JoyHat(1, SDL_HAT_UP); break;
        case SAME_HAT: JoyHat(0, SDL_HAT_CENTERED); break;
        case WINDOW_CLOSE: Quit(); break;
        }
        Frame();
        EXPECT_EQ(g.state, c.leaves ? TITLE_SCREEN : HIGHSCORE_SCREEN);
        EXPECT_EQ(g.quit, c.ev == WINDOW_CLOSE);
        if (c.leaves) {
            EXPECT_EQ(g.screenTimer, get_ticks());
        }
    }

    Restart();
    Frame(8001);
    std::vector<int> shown;
    for (int i = 0; i < 4; i++) {
        Frame(8001);
        shown.push_back(g.shownTable);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_STREQ(g.highScoreText->text, g.opt->GetHighScoreText(0));
}
