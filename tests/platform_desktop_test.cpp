// A desktop run: how it is recognised, the settings it asks SDL for, the
// frame pacing, and the key repeat by elapsed time.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/desktop.h"
#include "platform/keyrepeat.h"
#include "platform/pacing.h"
#include "platform/pad.h"

TEST(Desktop, DriversOfAWindowSystemAreTheDesktopOnes)
{
    const struct {
        const char* name;
        bool desktop;
    } cases[] = {
        {"x11", true},      {"wayland", true},     {"wayland,x11", true}, {"dummy,x11", true},
        {"dummy", false},   {"kmsdrm", false},     {"fbcon", false},      {"offscreen", false},
        {"x11x", false},    {"wayland2", false},   {"X11", false},        {"", false},
        {",", false},       {nullptr, false},
    };
    for (auto c : cases)
        EXPECT_EQ(desktop_driver(c.name), c.desktop) << (c.name ? c.name : "(none)");
}

// Before SDL starts: the driver setting decides whether a desktop is
// expected, else a display to connect to. What the run needs of SDL's
// choice follows: where SDL chooses the driver itself it can fall back to
// one that opens no window; a run that asks for a driver gets that one or
// none.
TEST(Desktop, TheDriverSettingAndTheDisplaysTellWhatTheRunNeeds)
{
    const struct {
        const char *driver, *x, *wayland;
        bool expected;
        int need;
    } cases[] = {
        {nullptr, ":0", nullptr, true, VIDEO_DESKTOP},
        {nullptr, nullptr, "wayland-0", true, VIDEO_DESKTOP},
        {nullptr, ":0", "wayland-0", true, VIDEO_DESKTOP},
        {"", ":96", nullptr, true, VIDEO_DESKTOP},            // an empty setting is no setting
        {"x11", nullptr, nullptr, true, VIDEO_ASKED},
        {"x11", ":0", nullptr, true, VIDEO_ASKED},
        {"dummy", ":0", "wayland-0", false, VIDEO_ASKED},     // the tests, headless runs
        {"offscreen", ":0", nullptr, false, VIDEO_ASKED},
        {"fbcon", nullptr, nullptr, false, VIDEO_ASKED},
        {nullptr, nullptr, nullptr, false, VIDEO_SCREEN},     // a console, a handheld
        {nullptr, "", "", false, VIDEO_SCREEN},
        {"", nullptr, nullptr, false, VIDEO_SCREEN},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "-") + " " + (c.x ? c.x : "-") + " " +
                     (c.wayland ? c.wayland : "-"));
        EXPECT_EQ(desktop_expected(c.driver, c.x, c.wayland), c.expected);
        EXPECT_EQ(video_need(c.driver, c.x, c.wayland), c.need);
    }
}

// SDL's drivers that open no window are refused by name, so that every
// screen's driver, a handheld vendor's or one newer than the game, is kept.
TEST(Desktop, ADriverThatOpensNoWindowMeetsOnlyARunThatAskedForIt)
{
    const struct {
        const char* driver;
        bool asked, desktop, screen;
    } cases[] = {
        {"x11", true, true, true},           {"wayland", true, true, true},
        {"KMSDRM", true, false, true},       {"RPI", true, false, true},
        {"mali", true, false, true},         {"vivante", true, false, true},
        {"emscripten", true, false, true},   {"directfb", true, false, true},
        {"offscreen", true, false, false},   {"dummy", true, false, false},
        {"evdev", true, false, false},       {"", true, false, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(video_need_met(VIDEO_ASKED, c.driver), c.asked);
        EXPECT_EQ(video_need_met(VIDEO_DESKTOP, c.driver), c.desktop);
        EXPECT_EQ(video_need_met(VIDEO_SCREEN, c.driver), c.screen);
    }
    EXPECT_FALSE(window_driver(nullptr));
}

TEST(Desktop, AnUnansweredOrMissingDisplayIsNamedWithTheDriverSdlHadInstead)
{
    const struct {
        const char *driver, *x, *wayland;
        const char* reason;
    } cases[] = {
        {"offscreen", ":99", nullptr,
         "the X display \":99\" did not answer; SDL offered only its \"offscreen\" video "
         "driver, which opens no window"},
        {"kmsdrm", nullptr, "wayland-1",
         "the Wayland display \"wayland-1\" did not answer; SDL offered only its \"kmsdrm\" "
         "video driver, which opens no window"},
        {"", ":0", "wayland-0",
         "neither the X display \":0\" nor the Wayland display \"wayland-0\" answered, and SDL "
         "found no video driver"},
        {"offscreen", nullptr, "",
         "no display is named (DISPLAY and WAYLAND_DISPLAY are unset); SDL offered only its "
         "\"offscreen\" video driver, which opens no window"},
        {nullptr, "", nullptr,
         "no display is named (DISPLAY and WAYLAND_DISPLAY are unset), and SDL found no video "
         "driver"},
    };
    for (auto c : cases) {
        char out[400];
        video_unreached(out, sizeof(out), c.driver, c.x, c.wayland);
        EXPECT_STREQ(out, c.reason);
    }
    char tiny[8];
    video_unreached(tiny, sizeof(tiny), "offscreen", std::string(300, 'x').c_str(), nullptr);
    EXPECT_STREQ(tiny, "the X d") << "cut to the room given";
}

TEST(Desktop, TheWindowTakesTheLargestWholeFactorThatFits)
{
    const struct {
        int w, h, scale;
    } cases[] = {
        {1024, 768, 3},  {1280, 1024, 4}, {1920, 1080, 4}, {1366, 768, 3},  {1280, 720, 3},
        {2560, 1440, 6}, {3840, 2160, 9}, {640, 480, 2},   {639, 480, 1},   {640, 479, 1},
        {320, 240, 1},   {300, 200, 1},   {0, 0, 1},       {-5, 768, 1},
    };
    for (auto c : cases)
        EXPECT_EQ(window_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// The desktop's panels and the window's title bar come off the screen; a
// usable area the size of the screen is none reported.
TEST(Desktop, TheWindowFitsTheUsableAreaWithItsTitleBar)
{
    const struct {
        int w, h, usableW, usableH, scale;
    } cases[] = {
        {1366, 768, 1366, 740, 2},    // 720 + a title bar is more than 740
        {1366, 768, 1366, 768, 3},    // no work area: the whole screen
        {1366, 768, 0, 0, 3},         // no SDL 2 to ask
        {1280, 1024, 1280, 994, 3},
        {1920, 1080, 1920, 1040, 4},  // 960 + 40 fit in 1040
        {1920, 1080, 1920, 999, 3},
        {1280, 720, 1220, 720, 2},    // a panel at the side: the title bar still takes height
        {640, 480, 640, 450, 1},
    };
    for (auto c : cases)
        EXPECT_EQ(desktop_window_scale(c.w, c.h, c.usableW, c.usableH), c.scale)
            << c.w << "x" << c.h << " usable " << c.usableW << "x" << c.usableH;
}

TEST(Desktop, ASettingTheUserMadeIsKept)
{
    const char* name = "KLOB_DESKTOP_TEST_SETTING";
    unsetenv(name);
    EXPECT_TRUE(default_setting(name, "3"));
    EXPECT_STREQ(getenv(name), "3");
    EXPECT_FALSE(default_setting(name, "4"));
    EXPECT_STREQ(getenv(name), "3");
    setenv(name, "", 1);
    EXPECT_FALSE(default_setting(name, "4")) << "set to nothing is set";
    EXPECT_STREQ(getenv(name), "");
    unsetenv(name);
}

TEST(Desktop, AGraphicsCardShowsAsItsDeviceNodes)
{
    mkdir("dri", 0755);
    EXPECT_FALSE(gpu_present("dri")) << "empty";
    EXPECT_FALSE(gpu_present("no-such-dir"));
    mkdir("dri/by-path", 0755);
    EXPECT_FALSE(gpu_present("dri"));
    for (const char* node : {"dri/card0", "dri/renderD128"}) {
        SCOPED_TRACE(node);
        write_file(node, "");
        EXPECT_TRUE(gpu_present("dri"));
        unlink(node);
    }
}

// The handheld (and a headless run) gets none of the desktop's settings.
TEST(Desktop, SetupOffTheDesktopAsksForNothing)
{
    const char* names[] = {"SDL12COMPAT_WINDOW_SCALING", "SDL12COMPAT_SCALE_METHOD",
                           "SDL12COMPAT_SYNC_TO_VBLANK", "SDL12COMPAT_USE_GAME_CONTROLLERS",
                           "SDL_MOUSE_RELATIVE_SCALING", "SDL_RENDER_DRIVER",
                           "SDL_FRAMEBUFFER_ACCELERATION"};
    for (const char* n : names)
        unsetenv(n);
    ASSERT_STREQ(getenv("SDL_VIDEODRIVER"), "dummy");
    desktop_setup();
    for (const char* n : names)
        EXPECT_EQ(getenv(n), nullptr) << n;
    EXPECT_FALSE(shell_pad().IsMapped()) << "the handheld's joystick keeps its numbers";
    EXPECT_FALSE(desktop_run());

    // A player who asks sdl12-compat for the mapping gets the pad layout.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    desktop_setup();
    const SDL_version* v = SDL_Linked_Version();
    EXPECT_EQ(shell_pad().IsMapped(), v->patch >= 50);
    unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    shell_pad().SetMapped(false);
}

// ---------------------------------------------------------------- pacing

namespace {

// Runs frames of the given work times (cycled) through a pacer; the frame
// start times and the waits.
struct PacedRun {
    std::vector<Uint32> starts;
    std::vector<Uint32> waits;
};

PacedRun pace(int hz, const std::vector<Uint32>& work, int frames, Uint32 t = 5000)
{
    FramePacer pacer(hz);
    PacedRun r;
    pacer.Wait(t);
    for (int i = 0; i < frames; i++) {
        r.starts.push_back(t);
        t += work[i % work.size()];
        Uint32 w = pacer.Wait(t);
        r.waits.push_back(w);
        t += w;
    }
    r.starts.push_back(t);
    return r;
}

}  // namespace

TEST(Pacing, ALoopTheDisplayDoesNotHoldRunsAtTheRate)
{
    const struct {
        int hz;
        Uint32 work;
        int rate;   // frames a second that come out
    } cases[] = {{60, 2, 60}, {60, 12, 60}, {0, 2, 60}, {144, 1, 144}, {50, 5, 50}};
    for (auto c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(FramePacer(c.hz).Rate(), c.rate);
        PacedRun r = pace(c.hz, {c.work}, c.rate * 10);
        Uint32 took = r.starts.back() - r.starts.front();
        EXPECT_NEAR((double)took, 10000.0, 1000.0 / c.rate) << "ten seconds of frames";
        for (size_t i = 1; i < r.starts.size(); i++) {
            Uint32 frame = r.starts[i] - r.starts[i - 1];
            EXPECT_GE(frame, 1000u / c.rate);
            EXPECT_LE(frame, 1000u / c.rate + 1);
        }
    }
}

TEST(Pacing, ADisplayThatHoldsEachFlipIsNotWaitedFor)
{
    // Flips held to 60 Hz: 16.67 ms apart, as 17, 17, 16.
    PacedRun r = pace(60, {17, 17, 16}, 600);
    for (Uint32 w : r.waits)
        EXPECT_LE(w, 1u);
}

TEST(Pacing, AFallenBehindLoopDoesNotHurry)
{
    // A 100 ms stall, then frames of 2 ms of work: each of them is still
    // waited out to a whole frame, none is run at once to catch up.
    std::vector<Uint32> work(40, 2);
    work[10] = 100;
    PacedRun r = pace(60, work, 40);
    for (size_t i = 11; i < r.waits.size(); i++)
        EXPECT_GE(r.waits[i], 13u) << "frame " << i;
    // The frame right after the stall starts a fresh count.
    EXPECT_EQ(r.waits[10], 0u);
}

// ------------------------------------------------------------ key repeat

TEST(KeyRepeatTest, RepeatsByElapsedTimeWithTheDelayAndIntervalAskedFor)
{
    const SDL_Event left = [] {
        SDL_Event e;
        SDL_memset(&e, 0, sizeof(e));
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_LEFT;
        return e;
    }();
    SDL_Event leftUp = left;
    leftUp.type = SDL_KEYUP;
    leftUp.key.state = SDL_RELEASED;
    SDL_Event rightUp = leftUp;
    rightUp.key.keysym.sym = SDLK_RIGHT;

    KeyRepeat r;
    r.Set(200, 20);
    r.Seen(left, 1000, true);
    EXPECT_TRUE(r.Holding());
    EXPECT_EQ(r.Held().key.keysym.sym, SDLK_LEFT);
    const struct {
        Uint32 at;
        int due;
    } steps[] = {
        {1100, 0}, {1199, 0}, {1200, 1}, {1210, 0}, {1219, 0}, {1220, 1},
        {1260, 2},   // 1240 and 1260
        {1261, 0},
        {2000, 4},   // a stalled frame gets a few, not all 37
        {2001, 0}, {2020, 1},
    };
    for (auto s : steps)
        EXPECT_EQ(r.Due(s.at, true), s.due) << "at " << s.at;

    r.Seen(rightUp, 2030, false);
    EXPECT_EQ(r.Due(2040, true), 1) << "another key's release changes nothing";
    r.Seen(leftUp, 2050, false);
    EXPECT_EQ(r.Due(2100, true), 0);

    r.Seen(left, 3000, true);
    EXPECT_EQ(r.Due(3300, false), 0) << "let go of, though its release is not seen yet";
    EXPECT_FALSE(r.Holding());
    EXPECT_EQ(r.Due(3400, true), 0);

    r.Seen(left, 4000, false);
    EXPECT_FALSE(r.Holding()) << "a pushed key-down of a key not held repeats nothing";

    KeyRepeat off;
    off.Seen(left, 1000, true);
    EXPECT_EQ(off.Due(5000, true), 0) << "without a delay there is no repeat";
}

TEST(KeyRepeatTest, TakesOverFromSdl)
{
    SDL_EnableKeyRepeat(200, 20);
    KeyRepeat r;
    r.TakeOver();
    int delay = -1, interval = -1;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(interval, 0);
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_DOWN;
    r.Seen(e, 0, true);
    EXPECT_EQ(r.Due(199, true), 0);
    EXPECT_EQ(r.Due(200, true), 1);
    EXPECT_EQ(r.Due(240, true), 2);
    r.TakeOver();
    EXPECT_EQ(r.Due(260, true), 1) << "a second call keeps the taken settings";
    SDL_EnableKeyRepeat(200, 20);
}
