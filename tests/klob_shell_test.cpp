#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "klob/klob.h"
#include "media/media.h"
#include "shell_driver.h"

namespace {

struct GameRun {
    int status = -1;     // exit status, or -signal
    std::string out;
};

// Runs the game binary in the working directory with the given environment
// additions; unless term_after_ms is negative, sends SIGTERM that long after
// the game has entered its loop.
GameRun run_game(const char* env[], int term_after_ms)
{
    GameRun r;
    pid_t pid = start_program({KLOB_BINARY}, env, "game.out");
    if (pid < 0) {
        r.out = "the game could not be started";
        return r;
    }
    if (term_after_ms >= 0) {
        // Wait for the loop to run (slow under the sanitizers), then a bit.
        for (int i = 0; i < 200 && read_file("game.out").find("Starting Loop") == std::string::npos; i++)
            usleep(50 * 1000);
        usleep(term_after_ms * 1000);
        kill(pid, SIGTERM);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    r.out = read_file("game.out");
    return r;
}

}  // namespace

// The real binary: its progress lines in order, then the title screen's
// frames; SIGTERM arrives as a window close, and the settings are saved.
TEST(Shell, SigtermEndsTheGameNormally)
{
    const char* env[] = {"SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy", nullptr};
    GameRun r = run_game(env, 300);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> lines = split_lines(r.out);
    const std::vector<std::string> progress = {"Starting Video", "Starting Audio",
                                               "Setting Menus", "Starting Loop"};
    ASSERT_GT(lines.size(), progress.size()) << r.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), progress) << r.out;
    EXPECT_EQ(lines[4], "TITLE_SCREEN");
    EXPECT_EQ(split_lines(read_file("klob-config")).size(), 78u);
}

TEST(Shell, SdlThatCannotStartEndsWithStatusOne)
{
    const char* env[] = {"SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "no-such-driver", nullptr};
    GameRun r = run_game(env, -1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Unable to init SDL: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("Starting"), std::string::npos) << "nothing may run after the failure";
}

TEST(Video, ModeThatCannotBeSetEndsWithStatusOne)
{
    EXPECT_EXIT(
        {
            dup2(2, 1);
            init_video(64, 0);
        },
        testing::ExitedWithCode(1), "^Unable to set 320x240 video: .+\n");
}

TEST(Video, OpensTheScreenAtTheAskedDepth)
{
    for (int bpp : {16, 24, 32}) {
        SDL_Surface* s = init_video(bpp, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 320);
        EXPECT_EQ(s->h, 240);
        EXPECT_EQ(s->format->BitsPerPixel, bpp);
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    init_video(16, 0);
}

// The frame loop, driven from the test: events are pushed, the clock is
// set by hand, one frame runs.
class Frames : public ShellTest {};

TEST_F(Frames, FrameTimesFollowTheClock)
{
    EXPECT_EQ(g.now, 1000u);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    ticks_set(1016);
    shell_frame(g);
    EXPECT_EQ(g.prevFrame, 1000u);
    EXPECT_EQ(g.now, 1016u);
    ticks_set(1050);
    shell_frame(g);
    EXPECT_EQ(g.prevFrame, 1016u);
    EXPECT_EQ(g.now, 1050u);
    EXPECT_FALSE(g.quit);
}

// SDL_QUIT, followed by a key, on every screen: the frame goes on with the
// rest of the queue, except on the Graphics/Sound menu, which takes one
// event a frame. (The name entry first enters the score.)
TEST_F(Frames, QuitEndsTheLoopOnEveryScreen)
{
    enum Group { NONE, GRAPHICS, RULES, MUSIC, NAME_ENTRY };
    const struct {
        const char* name;
        int state;
        Group group;
        int left;
    } cases[] = {
        {"title", TITLE_SCREEN, NONE, 0},
        {"play", PLAY_SCREEN, NONE, 0},
        {"Graphics/Sound menu", OPTION_SCREEN, GRAPHICS, 1},
        {"Music menu", OPTION_SCREEN, MUSIC, 0},
        {"Rules menu", OPTION_SCREEN, RULES, 0},
        {"controls", CONTROL_SCREEN, NONE, 0},
        {"high-score tables", HIGHSCORE_SCREEN, NONE, 0},
        {"name entry", HIGHSCORE_SCREEN, NAME_ENTRY, 0},
        {"game over", GAMEOVER_SCREEN, NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.quit = false;
        g.state = c.state;
        g.nameEntry = c.group == NAME_ENTRY;
        g.opt->graphicsmenu.SetActive(c.group != RULES);
        g.opt->rulesmenu.SetActive(c.group == RULES);
        g.opt->musicmenu.SetActive(c.group == MUSIC);
        Quit();
        Press(SDLK_a);
        Frame();
        EXPECT_TRUE(g.quit);
        EXPECT_EQ(Pending(), c.left);
    }
}

// Every event is still handled by the step that was running when a state
// change came: ESC starts a game, the DOWN after it moves the title menu.
TEST_F(Frames, AStateChangeTakesEffectInTheNextFrame)
{
    Press(SDLK_ESCAPE);
    Press(SDLK_DOWN);
    Frame();
    EXPECT_EQ(g.state, PLAY_SCREEN);
    EXPECT_FALSE(g.inGame) << "the play step has not run yet";
    EXPECT_EQ(g.mainMenu->GetChoice(), 2);
    EXPECT_EQ(Pending(), 0);
    Frame();
    EXPECT_TRUE(g.inGame);
}

TEST_F(Frames, QOnTheTitleScreenQuits)
{
    g.state = PLAY_SCREEN;
    Press(SDLK_q);
    Frame();
    EXPECT_FALSE(g.quit) << "q is not a play key";
    g.state = TITLE_SCREEN;
    Press(SDLK_q);
    Frame();
    EXPECT_TRUE(g.quit);
}

TEST_F(Frames, StartupPreparesTheWellAndPieces)
{
    ASSERT_NE(g.screen, nullptr);
    EXPECT_EQ(g.screen->w, 320);
    EXPECT_EQ(g.screen->h, 240);
    EXPECT_EQ(g.tetrad->count, 4);
    EXPECT_EQ(g.nextTetrad->count, 4);
    EXPECT_FALSE(g.tetrad->HasLanded());
    EXPECT_FALSE(g.bucket->IsBreaking());
}

// Start-up and shut-down as a whole: each test starts the shell itself.
class Lifecycle : public ShellTest {
protected:
    void SetUp() override {}

    // With fade false the music is stopped first, which spares the wait
    // for its fade-out.
    void Shutdown(bool fade = true)
    {
        if (!fade)
            Mix_HaltMusic();
        shell_shutdown(g);
        started = false;
    }

    std::vector<std::string> ConfigLines() { return split_lines(read_file("klob-config")); }

    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(Lifecycle, StartupPrintsItsProgressAndLeavesTheShellReadyForTheLoop)
{
    g.joyPrevX = 1;
    g.joyPrevY = -1;
    strcpy(g.playerName, "ABC");
    {
        StdoutCapture out;
        StartShell();
        EXPECT_EQ(out.Text(), "Starting Video\nStarting Audio\nSetting Menus\nStarting Loop\n");
    }
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_FALSE(g.quit);
    EXPECT_EQ(g.now, 1000u);
    EXPECT_EQ(g.screenTimer, 1000u);
    EXPECT_EQ(g.fallDelay, (Uint32)g.opt->GetSpeedTetrad());
    EXPECT_EQ(g.joyPrevX, 0);
    EXPECT_EQ(g.joyPrevY, 0);
    EXPECT_STREQ(g.playerName, "_");

    const struct {
        const char* name;
        Text* label;
        int x, y;
        std::string text;
    } labels[] = {
        {"score", g.scoreText, 232, 40, "--------"},
        {"popup", g.popupText, 144, 176, "GO!!"},
        {"message", g.messageText, 8, 8, "Welcome to KLOB!"},
        {"clock", g.timerText, 32, 40, "--:--.--"},
        {"table", g.highScoreText, 100, 12, g.opt->GetHighScoreText(0)},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.label, nullptr);
        EXPECT_EQ(l.label->x, l.x);
        EXPECT_EQ(l.label->y, l.y);
        ASSERT_NE(l.label->text, nullptr);
        EXPECT_EQ(l.label->text, l.text);
    }

    Menu* name = g.nameMenu;
    ASSERT_EQ(name->NumChoices(), 3);
    EXPECT_EQ(text_line(name->text, 1), "  HIGH SCORE!");
    EXPECT_EQ(text_line(name->text, 2), "Enter your name");
    EXPECT_EQ(text_line(name->text, 3), "     _");
    EXPECT_EQ(name->GetState(1), MENU_NORMAL);
    EXPECT_EQ(name->GetState(2), MENU_NORMAL);
    EXPECT_EQ(name->GetState(3), MENU_MARKED);
    EXPECT_EQ(name->GetChoice(), 3);
    EXPECT_TRUE(name->IsActive());
    EXPECT_EQ(name->x, 96);
    EXPECT_EQ(name->y, 96);

    EXPECT_TRUE(g.mainMenu->IsActive());
    EXPECT_TRUE(g.opt->graphicsmenu.IsActive());
    EXPECT_FALSE(g.opt->rulesmenu.IsActive());

    char* caption = nullptr;
    char* iconName = nullptr;
    SDL_WM_GetCaption(&caption, &iconName);
    EXPECT_STREQ(caption, "KLOB!");
    EXPECT_EQ(iconName, nullptr);
    int delay = 0, interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 200);
    EXPECT_EQ(interval, 20);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
}

// Whatever waits in the queue when the loop begins is thrown away: a key
// given before the game was ready does nothing. A close of the window (or
// SIGTERM) is kept: the first frame is the last.
TEST_F(Lifecycle, StartupDiscardsTheEventsWaitingBeforeTheLoopButAQuit)
{
    for (bool withQuit : {false, true}) {
        SCOPED_TRACE(withQuit ? "with a quit" : "without a quit");
        g = GameShell();
        Press(SDLK_ESCAPE);
        if (withQuit)
            Quit();
        Press(SDLK_q);
        MouseButton();
        JoyAxis(1, 20000);
        StartShell();
        EXPECT_EQ(Pending(), 0);
        EXPECT_EQ(g.quit, withQuit);

        Press(SDLK_DOWN);
        Frame();
        EXPECT_EQ(g.state, TITLE_SCREEN) << "the ESC given before is gone";
        EXPECT_EQ(g.quit, withQuit) << "and so is the q";
        EXPECT_EQ(g.mainMenu->GetChoice(), 2) << "the first frame ran as any other";
        Shutdown(false);
        EXPECT_EQ(ConfigLines().size(), 78u);
    }
}

// Start-up removes what saves cut short by an earlier run left: old files of
// the save's own pattern, and nothing else.
TEST_F(Lifecycle, StartupRemovesOldScrapsOfCutShortSaves)
{
    write_file("klob-config", "speed = 2\n");
    for (const char* name : {"klob-config.Old123", "klob-config.New123", "klob-config.old"})
        write_file(name, "speed = 0\n");
    struct timeval old[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimes("klob-config.Old123", old), 0);
    ASSERT_EQ(utimes("klob-config.old", old), 0);
    ASSERT_EQ(utimes("klob-config", old), 0);
    StartShell();
    EXPECT_EQ(read_file("klob-config.Old123"), "");
    EXPECT_EQ(read_file("klob-config.New123"), "speed = 0\n");
    EXPECT_EQ(read_file("klob-config.old"), "speed = 0\n");
    EXPECT_EQ(g.opt->GetSpeed(), 2);
    Shutdown(false);
}

// The settings file is written at shut-down only, in full, with what the
// run changed; a game paused on the title screen is dropped unrecorded.
TEST_F(Lifecycle, ShutdownWritesTheSettingsAndDropsAPausedGame)
{
    StartShell();
    ASSERT_NE(g.opt->GetVideoFlags() & SDL_FULLSCREEN, 0u);
    Press(SDLK_f);
    Frame();
    ASSERT_EQ(g.opt->GetVideoFlags() & SDL_FULLSCREEN, 0u);

    Press(SDLK_ESCAPE);
    Frame();
    Frames(2000);
    ASSERT_TRUE(g.inGame);
    Press(SDLK_ESCAPE);
    Frame();
    ASSERT_EQ(g.state, TITLE_SCREEN);
    g.score = 987654;
    Press(SDLK_q);
    Frame();
    ASSERT_TRUE(g.quit);
    EXPECT_EQ(read_file("klob-config"), "") << "nothing is written before shut-down";

    Shutdown();
    std::vector<std::string> lines = ConfigLines();
    EXPECT_EQ(lines.size(), 78u);
    EXPECT_TRUE(Has(lines, "fullscreen = 0"));
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("987654"), std::string::npos) << l;
    EXPECT_EQ(g.opt, nullptr);
    EXPECT_EQ(g.mainMenu, nullptr);
    EXPECT_EQ(music, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 0) << "the audio device is closed";

    // The next run starts from what was saved.
    StartShell();
    EXPECT_EQ(g.opt->GetVideoFlags() & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(g.screen->flags & SDL_FULLSCREEN, 0u);
}

TEST_F(Lifecycle, ASettingsFileThatCannotBeWrittenIsReportedAndShutdownGoesOn)
{
    StartShell();
    Frame();
    ASSERT_EQ(mkdir("klob-config", 0755), 0);
    std::string out;
    {
        StdoutCapture capture;
        Shutdown(false);
        out = capture.Text();
    }
    EXPECT_NE(out.find("Settings could not be saved\n"), std::string::npos) << out;
    EXPECT_EQ(g.opt, nullptr);
    EXPECT_EQ(g.ball, nullptr);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 0);
}

TEST(Settings, StartupOpensTheDisplayFromTheConfigAndShutdownSavesIt)
{
    ASSERT_TRUE(write_file("klob-config", "fullscreen = 0\nvideobpp = 24\nspeed = 0\n"));
    ticks_set(500);
    GameShell g;
    shell_startup(g);
    EXPECT_EQ(g.screen->format->BitsPerPixel, 24);
    EXPECT_EQ(g.screen->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(g.fallDelay, 1500u);
    shell_shutdown(g);
    init_video(16, 0);

    std::vector<std::string> lines = split_lines(read_file("klob-config"));
    EXPECT_EQ(lines.size(), 78u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fullscreen = 0"), lines.end());
}

TEST(MenuProgram, HandOverReplacesTheProcessInItsDirectory)
{
    char dir[4096];
    ASSERT_NE(getcwd(dir, sizeof(dir)), nullptr);
    std::string menu = std::string(dir) + "/menu";
    ASSERT_TRUE(write_file(menu, "#!/bin/sh\npwd > \"$0.ran\"\nexit 7\n"));
    chmod(menu.c_str(), 0755);
    mkdir("elsewhere", 0755);

    pid_t pid = start_program({KLOB_TEST_HELPER, "hand-over-from", "elsewhere", dir, menu});
    ASSERT_GE(pid, 0);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 7) << "the menu program took over the process";
    EXPECT_EQ(read_file(menu + ".ran"), std::string(dir) + "\n");
}

TEST(MenuProgram, WithoutTheMenuProgramHandOverReturnsZero)
{
    EXPECT_EQ(hand_over_to_menu("/nonexistent-klob-dir", "/nonexistent-klob-dir/gp2xmenu"), 0);
    char dir[4096];
    ASSERT_NE(getcwd(dir, sizeof(dir)), nullptr);
    EXPECT_EQ(hand_over_to_menu(dir, "./no-such-menu"), 0);
}
