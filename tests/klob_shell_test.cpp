#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "klob/klob.h"
#include "media/media.h"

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
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        FILE* f = freopen("game.out", "w", stdout);
        (void)f;
        dup2(1, 2);
        for (const char** e = env; *e; e += 2)
            setenv(e[0], e[1], 1);
        execl(KLOB_BINARY, KLOB_BINARY, (char*)nullptr);
        _exit(127);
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
    GameRun r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    r.out = read_file("game.out");
    return r;
}

}  // namespace

TEST(Shell, SigtermEndsTheGameNormally)
{
    const char* env[] = {"SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy", nullptr};
    GameRun r = run_game(env, 300);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Starting Video\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Starting Loop\n"), std::string::npos) << r.out;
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
class Frames : public testing::Test {
protected:
    GameShell g;
    void SetUp() override
    {
        ticks_set(1000);
        shell_startup(g);
    }
    void TearDown() override
    {
        shell_shutdown(g);
        init_video(16, 0);
    }
};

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

TEST_F(Frames, QuitEndsTheLoopOnEveryScreen)
{
    for (int state = TITLE_SCREEN; state <= GAMEOVER_SCREEN; state++) {
        g.quit = false;
        g.state = state;
        SDL_Event quit;
        quit.type = SDL_QUIT;
        SDL_Event key;
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_a;
        SDL_PushEvent(&quit);
        SDL_PushEvent(&key);
        shell_frame(g);
        EXPECT_TRUE(g.quit) << "state " << state;
        SDL_Event left;
        EXPECT_EQ(SDL_PollEvent(&left), 0) << "the frame handles the whole queue";
    }
}

TEST_F(Frames, QOnTheTitleScreenQuits)
{
    SDL_Event key;
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    g.state = PLAY_SCREEN;
    SDL_PushEvent(&key);
    shell_frame(g);
    EXPECT_FALSE(g.quit) << "q is not a play key";
    g.state = TITLE_SCREEN;
    SDL_PushEvent(&key);
    shell_frame(g);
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

    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir("elsewhere") != 0)
            _exit(99);
        hand_over_to_menu(dir, menu.c_str());
        _exit(98);
    }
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
