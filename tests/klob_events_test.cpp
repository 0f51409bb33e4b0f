// The event stream on a desktop: a held key repeated at its own pace, and
// bursts of motion folded for the menu that reads one event a frame.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/desktop.h"
#include "shell_driver.h"

namespace {

class DesktopShell : public ShellTest {
protected:
    void SetUp() override
    {
        reset_event_stream();
        ShellTest::SetUp();
    }
    void TearDown() override
    {
        SDL_GetKeyState(nullptr)[SDLK_LEFT] = 0;
        desktop_run_set(false);
        reset_event_stream();
        ShellTest::TearDown();
        SDL_EnableKeyRepeat(200, 20);
    }

    // Key-downs of sym that one frame's polling hands on.
    int DownsInAFrame(SDLKey sym, Uint32 ms)
    {
        ticks_advance(ms);
        int n = 0;
        SDL_Event e;
        while (poll_event(g, e))
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == sym)
                n++;
        return n;
    }

    static void Motions(int count, int yrel)
    {
        for (int i = 0; i < count; i++)
            MouseMotion(0, yrel);
    }
};

}  // namespace

TEST_F(DesktopShell, AHeldKeyRepeatsFiftyTimesASecondAtSixtyFrames)
{
    g.state = PLAY_SCREEN;   // a screen that reads every event
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "handheld");
        desktop_run_set(desktop);
        reset_event_stream();
        SDL_GetKeyState(nullptr)[SDLK_LEFT] = 1;
        Press(SDLK_LEFT);
        int downs = DownsInAFrame(SDLK_LEFT, 16);
        EXPECT_EQ(downs, 1);
        int most = 0;
        for (int f = 0; f < 63; f++) {   // to 1008 ms after the press
            int n = DownsInAFrame(SDLK_LEFT, 16);
            most = n > most ? n : most;
            downs += n;
        }
        if (desktop) {
            EXPECT_EQ(downs, 1 + 41) << "the press, then one every 20 ms from 200 ms";
            EXPECT_LE(most, 2) << "spread over the frames";
        } else {
            EXPECT_EQ(downs, 1) << "the handheld's repeat stays SDL's";
        }
        SDL_GetKeyState(nullptr)[SDLK_LEFT] = 0;
        Release(SDLK_LEFT);
        EXPECT_EQ(DownsInAFrame(SDLK_LEFT, 16), 0);
        EXPECT_EQ(DownsInAFrame(SDLK_LEFT, 500), 0) << "let go, it stops";
    }
}

TEST_F(DesktopShell, TheOneEventMenuIsNotLeftBehindByMotion)
{
    // A burst of mouse motion or stick events, then ESC. The Graphics/Sound
    // menu reads one event a frame; on a desktop the burst comes as one.
    const struct {
        const char* name;
        void (*burst)();
        int joyPrevY;
    } cases[] = {
        {"mouse", [] { Motions(120, 1); }, 0},
        {"stick", [] { for (int i = 0; i < 120; i++) JoyAxis(1, 15000 + i * 100); }, 1},
    };
    for (const auto& c : cases) {
        for (bool desktop : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (desktop ? " desktop" : " handheld"));
            TearDown();
            g = GameShell();
            SetUp();
            desktop_run_set(desktop);
            g.state = OPTION_SCREEN;
            ASSERT_TRUE(g.opt->graphicsmenu.IsActive());
            int choice = g.opt->graphicsmenu.GetChoice();
            c.burst();
            Press(SDLK_ESCAPE);
            Frame();
            Frame();
            if (desktop) {
                EXPECT_EQ(g.state, TITLE_SCREEN) << "ESC came in the second frame";
                EXPECT_EQ(g.joyPrevY, c.joyPrevY);
                EXPECT_EQ(g.opt->graphicsmenu.GetChoice(), choice) << "the step it pushed came after ESC";
            } else {
                EXPECT_EQ(g.state, OPTION_SCREEN) << "the handheld's loop reads them one by one";
            }
        }
    }
}

TEST_F(DesktopShell, MenusThatReadEveryEventAreNotFolded)
{
    // Ten motions of 10 on the title screen: two steps of more than 40
    // (folded into one motion they would be a single step).
    desktop_run_set(true);
    ASSERT_EQ(g.mainMenu->GetChoice(), 1);
    Motions(10, 10);
    Frame();
    EXPECT_EQ(g.mainMenu->GetChoice(), 3);
}
