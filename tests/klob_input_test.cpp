#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "klob/screens.h"

namespace {

struct Key {
    Uint8 type;
    SDLKey sym;
    bool operator==(const Key& o) const { return type == o.type && sym == o.sym; }
};

std::ostream& operator<<(std::ostream& os, const Key& k)
{
    return os << (k.type == SDL_KEYDOWN ? "down " : k.type == SDL_KEYUP ? "up " : "? ")
              << SDL_GetKeyName(k.sym);
}

const Key DOWN_UP = {SDL_KEYDOWN, SDLK_UP};
const Key UP_UP = {SDL_KEYUP, SDLK_UP};
const Key DOWN_DOWN = {SDL_KEYDOWN, SDLK_DOWN};
const Key UP_DOWN = {SDL_KEYUP, SDLK_DOWN};

// Everything pushed since the last call, as keys; other events fail.
std::vector<Key> pushed()
{
    std::vector<Key> keys;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        EXPECT_TRUE(e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) << "event type " << (int)e.type;
        EXPECT_EQ(e.key.state, e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED);
        keys.push_back({e.type, e.key.keysym.sym});
    }
    return keys;
}

SDL_Event axis(int number, int value)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = (Uint8)number;
    e.jaxis.value = (Sint16)value;
    return e;
}

SDL_Event button(Uint8 type, int number)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.button = (Uint8)number;
    return e;
}

SDL_Event motion(int xrel, int yrel)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = (Sint16)xrel;
    e.motion.yrel = (Sint16)yrel;
    return e;
}

class Input : public testing::Test {
protected:
    GameShell g;
    void SetUp() override
    {
        pushed();
        g.opt = new Option();
        g.paddle = new Paddle();
    }
    void TearDown() override
    {
        delete g.paddle;
        delete g.opt;
    }
};

}  // namespace

TEST(JoyDir, OnlyBeyondTenThousandCounts)
{
    const struct { int value, dir; } cases[] = {
        {0, 0}, {10000, 0}, {-10000, 0}, {10001, 1}, {-10001, -1}, {32767, 1}, {-32768, -1}};
    for (auto c : cases)
        EXPECT_EQ(joydir(c.value), c.dir) << c.value;
}

TEST_F(Input, MenuStickPressesAndReleasesTheArrowKeys)
{
    const struct {
        const char* name;
        bool horizontal;
        std::vector<SDL_Event> events;
        std::vector<Key> keys;
        std::string log;
    } cases[] = {
        {"up and back", false, {axis(1, -20000), axis(1, 0)}, {DOWN_UP, UP_UP},
         "joy Y motion: -1, was: 0\n \tfakeevent: key down: SDLK_UP\n"
         "joy Y motion: 0, was: -1\n \tfakeevent: key up\n"},
        {"full up to full down", false, {axis(1, -32768), axis(1, 32767)},
         {DOWN_UP, UP_UP, DOWN_DOWN},
         "joy Y motion: -1, was: 0\n \tfakeevent: key down: SDLK_UP\n"
         "joy Y motion: 1, was: -1\n \tfakeevent: key up\n\tfakeevent: key down: SDLK_DOWN\n"},
        {"held: no repeat", false, {axis(1, 20000), axis(1, 25000)}, {DOWN_DOWN},
         "joy Y motion: 1, was: 0\n \tfakeevent: key down: SDLK_DOWN\n"
         "joy Y motion: 1, was: 1\n "},
        {"title ignores axis 0", false, {axis(0, 20000)}, {}, ""},
        {"options: axis 0", true, {axis(0, 20000), axis(0, -20000)},
         {{SDL_KEYDOWN, SDLK_RIGHT}, {SDL_KEYUP, SDLK_RIGHT}, {SDL_KEYDOWN, SDLK_LEFT}},
         "joy X motion: 1, was: 0\n \tfakeevent: key down: SDLK_RIGHT\n"
         "joy X motion: -1, was: 1\n \tfakeevent: key up\n\tfakeevent: key down: SDLK_LEFT\n"},
    };
    for (const auto& c : cases) {
        g.joyPrevX = g.joyPrevY = 0;
        StdoutCapture out;
        for (const SDL_Event& e : c.events)
            menu_axis(g, e, c.horizontal);
        EXPECT_EQ(pushed(), c.keys) << c.name;
        EXPECT_EQ(out.Text(), c.log) << c.name;
    }
}

TEST_F(Input, ControlScreenStickRepeatsOnEveryEvent)
{
    StdoutCapture out;
    for (int v : {-20000, -21000, -22000, 0, 15000})
        control_axis(g, axis(1, v));
    control_axis(g, axis(0, 20000));
    EXPECT_EQ(pushed(), (std::vector<Key>{DOWN_UP, DOWN_UP, DOWN_UP, UP_UP, DOWN_DOWN}));
    EXPECT_EQ(g.joyPrevY, 1);
    EXPECT_EQ(out.Text(), "");
}

TEST_F(Input, MenuMouseStepsEveryFortyOnePixels)
{
    for (int i = 0; i < 10; i++)
        menu_mouse(g, motion(7, 4));
    EXPECT_EQ(pushed(), std::vector<Key>{}) << "40 pixels are not yet a step";
    menu_mouse(g, motion(0, 5));
    EXPECT_EQ(pushed(), std::vector<Key>{DOWN_DOWN});
    EXPECT_EQ(g.mouseAccum, 0) << "the remainder is dropped";
    menu_mouse(g, motion(0, -41));
    EXPECT_EQ(pushed(), std::vector<Key>{DOWN_UP});
    SDL_Event click;
    SDL_memset(&click, 0, sizeof(click));
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    menu_mouse(g, click);
    EXPECT_EQ(pushed(), (std::vector<Key>{{SDL_KEYDOWN, SDLK_RETURN}}));
}

TEST_F(Input, MenuButtons)
{
    for (int b : {100, 101, 1, 0, 2, 6, 102})
        menu_button(g, button(SDL_JOYBUTTONDOWN, b));
    menu_button(g, button(SDL_JOYBUTTONUP, 1));
    EXPECT_EQ(pushed(), (std::vector<Key>{DOWN_UP, DOWN_DOWN, {SDL_KEYDOWN, SDLK_RETURN}}));
    for (int b : {6, 0, 100})
        music_menu_button(g, button(SDL_JOYBUTTONDOWN, b));
    EXPECT_EQ(pushed(), (std::vector<Key>{{SDL_KEYDOWN, SDLK_ESCAPE},
                                          {SDL_KEYDOWN, SDLK_RETURN},
                                          {SDL_KEYDOWN, SDLK_RETURN}}));
}

TEST_F(Input, PlayButtonsPushTheBindingsOfThePressMoment)
{
    const SDLKey bound[KEY_BINDINGS] = {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e};
    for (int i = 0; i < KEY_BINDINGS; i++)
        g.opt->keys[i] = bound[i];
    const struct { int button; SDLKey key; } cases[] = {
        {0, SDLK_a}, {1, SDLK_s}, {2, SDLK_d}, {3, SDLK_w}, {4, SDLK_e}, {5, SDLK_w},
        {6, SDLK_ESCAPE}};
    Uint32 t = 5000;
    for (auto c : cases) {
        g.now = ++t;
        play_input(g, button(SDL_JOYBUTTONDOWN, c.button));
        EXPECT_EQ(pushed(), (std::vector<Key>{{SDL_KEYDOWN, c.key}})) << "button " << c.button;
        EXPECT_EQ(g.joyPressAt, t) << "button " << c.button;
    }
}

TEST_F(Input, PlayDirectionButtonsSetThePaddleSpeeds)
{
    const struct { int button, dx0, dy0, dx, dy; } cases[] = {
        {100, 3, 3, 3, -5}, {101, 3, 3, 3, 5}, {102, 3, 3, -5, 3}, {103, 3, 3, 5, 3},
        {104, 3, 3, -5, -5}, {105, 3, 3, 5, -5}, {106, 3, 3, -5, 5}, {107, 3, 3, 5, 5}};
    for (auto c : cases) {
        g.padDx = (Sint16)c.dx0;
        g.padDy = (Sint16)c.dy0;
        g.now = 7000;
        g.joyPressAt = 0;
        play_input(g, button(SDL_JOYBUTTONDOWN, c.button));
        EXPECT_EQ(g.padDx, c.dx) << c.button;
        EXPECT_EQ(g.padDy, c.dy) << c.button;
        EXPECT_EQ(g.joyPressAt, 0u) << "direction buttons are not repeated";
        EXPECT_EQ(pushed(), std::vector<Key>{});
    }
}

TEST_F(Input, PlayStickAndMouseDriveThePaddles)
{
    StdoutCapture out;
    play_input(g, axis(0, -30000));
    play_input(g, axis(1, 12000));
    play_input(g, axis(2, 30000));
    EXPECT_EQ(g.padDx, -5);
    EXPECT_EQ(g.padDy, 5);
    EXPECT_EQ(out.Text(), "JOYMOTION: axis: 0, motion: -5\nJOYMOTION: axis: 1, motion: 5\n"
                          "JOYMOTION: axis: 2, motion: 5\n");
    int x = g.paddle->x, y = g.paddle->y;
    play_input(g, motion(8, -3));
    EXPECT_EQ(g.paddle->x, x + 8);
    EXPECT_EQ(g.paddle->y, y - 3);
}

TEST_F(Input, ReleasesStopThePaddlesAndTheRepeatOnEveryScreen)
{
    const struct { int button, dx, dy; } cases[] = {
        {102, 0, -5}, {103, 0, -5}, {100, 5, 0}, {101, 5, 0}, {104, 0, 0}, {107, 0, 0},
        {3, 5, -5}};
    for (int state : {PLAY_SCREEN, TITLE_SCREEN, GAMEOVER_SCREEN}) {
        for (auto c : cases) {
            g.state = state;
            g.padDx = 5;
            g.padDy = -5;
            g.keySteps = 4;
            g.pieceLanded = true;
            g.joyRepeating = true;
            g.now = 9000 + (Uint32)c.button;
            input_any_screen(g, button(SDL_JOYBUTTONUP, c.button));
            EXPECT_EQ(g.padDx, c.dx) << state << " " << c.button;
            EXPECT_EQ(g.padDy, c.dy) << state << " " << c.button;
            EXPECT_EQ(g.keySteps, 0);
            EXPECT_FALSE(g.pieceLanded);
            EXPECT_FALSE(g.joyRepeating);
            EXPECT_EQ(g.joyReleaseAt, g.now);
        }
    }
}

TEST_F(Input, StickCentredOffPlayStopsThePaddles)
{
    g.state = TITLE_SCREEN;
    g.padDx = 5;
    g.padDy = -5;
    input_any_screen(g, axis(1, 20000));
    EXPECT_EQ(g.padDy, -5) << "only a centred stick lets go";
    input_any_screen(g, axis(1, 0));
    EXPECT_EQ(g.padDy, 0);
    EXPECT_EQ(g.padDx, 5);
    input_any_screen(g, axis(0, -300));
    EXPECT_EQ(g.padDx, 0);
}

TEST_F(Input, HeldButtonRepeatsFromTwoHundredMilliseconds)
{
    g.now = 1000;
    play_input(g, button(SDL_JOYBUTTONDOWN, 0));
    EXPECT_EQ(pushed().size(), 1u);
    const struct { Uint32 now; size_t pushes; bool repeating; } frames[] = {
        {1100, 0, false}, {1200, 0, false}, {1201, 1, true}, {1217, 1, true}, {1240, 1, true}};
    for (auto f : frames) {
        g.now = f.now;
        play_joy_repeat(g);
        std::vector<Key> keys = pushed();
        EXPECT_EQ(keys.size(), f.pushes) << f.now;
        for (const Key& k : keys)
            EXPECT_EQ(k, (Key{SDL_KEYDOWN, (SDLKey)g.opt->GetKey(0)}));
        EXPECT_EQ(g.joyRepeating, f.repeating) << f.now;
    }
    g.now = 1250;
    input_any_screen(g, button(SDL_JOYBUTTONUP, 5));
    g.now = 1300;
    play_joy_repeat(g);
    EXPECT_EQ(pushed().size(), 0u) << "any release stops the repeat";
}

TEST_F(Input, PauseButtonReleasedOnTheTitleScreenDoesNotRepeat)
{
    g.state = PLAY_SCREEN;
    g.now = 2000;
    play_input(g, button(SDL_JOYBUTTONDOWN, 6));
    EXPECT_EQ(pushed(), (std::vector<Key>{{SDL_KEYDOWN, SDLK_ESCAPE}}));
    g.state = TITLE_SCREEN;
    g.now = 2100;
    input_any_screen(g, button(SDL_JOYBUTTONUP, 6));
    g.state = PLAY_SCREEN;
    g.now = 9000;
    play_joy_repeat(g);
    EXPECT_EQ(pushed().size(), 0u) << "resuming must not pause again";
}
