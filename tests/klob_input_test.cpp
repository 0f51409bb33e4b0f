/*
 * Checks how joystick and mouse events become key presses, paddle speeds and paddle moves. The
 * Input tests hand single events to the translating functions with a bare GameShell, set g.now by
 * hand and read the faked keys back from SDL's event queue. The InputShell tests put raw events
 * into the queue of a running shell, step it frame by frame and look at the piece, the paddles and
 * the screen state. State such as the last stick direction, the press time and the queue outlives
 * a single event, so the tests reset or drain it before they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "klob/screens.h"
#include "shell_driver.h"

namespace {

// A key event cut down to the two fields the tests compare. Modifiers and the pressed state stay
// out of ==; pushed() checks the state by itself.
struct Key {
    Uint8 type;
    SDLKey sym;
    bool operator==(const Key& o) const { return type == o.type && sym == o.sym; }
};

// Lets gtest name the keys when a vector comparison fails. It stands in Key's own namespace
// because gtest finds it there by argument-dependent lookup.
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
    // SDL_PollEvent takes each event off the queue, so a call also empties it and the next call
    // sees just what came later.
    std::vector<Key> keys;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        EXPECT_TRUE(e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) << "event type " << (int)e.type;
        // SDL 1.2 stores up or down twice, in the type and in key.state. A faked event has to
        // agree in both, as a reader may look at either.
        EXPECT_EQ(e.key.state, e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED);
        keys.push_back({e.type, e.key.keysym.sym});
    }
    return keys;
}

// The value is narrowed to Sint16, so callers must stay within -32768 to 32767. The memset leaves
// the fields not set here at 0, the joystick index among them.
SDL_Event axis(int number, int value)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = (Uint8)number;
    e.jaxis.value = (Sint16)value;
    return e;
}

// The type is SDL_JOYBUTTONDOWN or SDL_JOYBUTTONUP. Button numbers are stored in a Uint8, which
// the direction buttons 100 to 107 still fit.
SDL_Event button(Uint8 type, int number)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.button = (Uint8)number;
    return e;
}

// Sets the relative motion alone; the absolute position stays 0, so a test passes only if the code
// under test works from xrel and yrel.
SDL_Event motion(int xrel, int yrel)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = (Sint16)xrel;
    e.motion.yrel = (Sint16)yrel;
    return e;
}

// A GameShell with options and paddles but no started shell: enough for the translating functions,
// which are called directly. The fixture owns both objects and frees them after each test.
class Input : public testing::Test {
protected:
    GameShell g;
    void SetUp() override
    {
        // The SDL queue belongs to the whole process, so whatever an earlier test left is drained
        // before this one counts keys.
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

// The dead zone includes its own ends: 10000 and -10000 still count as centred, 10001 gives 1 and
// -10001 gives -1. Both ends of the Sint16 range are tried as well, since -32768 has no positive
// counterpart.
TEST(JoyDir, OnlyBeyondTenThousandCounts)
{
    const struct { int value, dir; } cases[] = {
        {0, 0}, {10000, 0}, {-10000, 0}, {10001, 1}, {-10001, -1}, {32767, 1}, {-32768, -1}};
    for (auto c : cases)
        EXPECT_EQ(joydir(c.value), c.dir) << c.value;
}

// The stick acts like an arrow key that is held: a key goes down when the direction changes to up
// or down and comes up when it leaves it. Swinging from -32768 to 32767 without a stop at the
// centre must release UP before it presses DOWN. In the held case 20000 and 25000 are both
// direction 1, so the second event is logged but pushes nothing.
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
        // The previous direction is kept in g, so without this reset a case would begin with the
        // stick where the last one left it.
        g.joyPrevX = g.joyPrevY = 0;
        StdoutCapture out;
        for (const SDL_Event& e : c.events)
            menu_axis(g, e, c.horizontal);
        EXPECT_EQ(pushed(), c.keys) << c.name;
        EXPECT_EQ(out.Text(), c.log) << c.name;
    }
}

// Unlike menu_axis, control_axis pushes a key for each event beyond the dead zone, even in an
// unchanged direction: -20000, -21000 and -22000 give three UP presses. The 0 releases UP, 15000
// presses DOWN, and axis 0 adds nothing.
TEST_F(Input, ControlScreenStickRepeatsOnEveryEvent)
{
    StdoutCapture out;
    for (int v : {-20000, -21000, -22000, 0, 15000})
        control_axis(g, axis(1, v));
    control_axis(g, axis(0, 20000));
    EXPECT_EQ(pushed(), (std::vector<Key>{DOWN_UP, DOWN_UP, DOWN_UP, UP_UP, DOWN_DOWN}));
    // The last vertical direction is still remembered, and the axis 0 event after it has not
    // touched it.
    EXPECT_EQ(g.joyPrevY, 1);
    EXPECT_EQ(out.Text(), "");
}

// Vertical motion adds up across events until it reaches a step; the horizontal 7 in each motion
// must not count.
TEST_F(Input, MenuMouseStepsEveryFortyOnePixels)
{
    for (int i = 0; i < 10; i++)
        menu_mouse(g, motion(7, 4));
    EXPECT_EQ(pushed(), std::vector<Key>{}) << "40 pixels are not yet a step";
    // 40 + 5 = 45 makes one step, and the sum restarts at 0 instead of 4. The -41 below depends on
    // that: with 4 carried over it would reach just -37 and push nothing.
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

// Of the seven buttons pressed, 100, 101 and 1 push UP, DOWN and RETURN; 0, 2, 6 and 102 push
// nothing, nor does a release. The music menu differs: 6 is ESC there, and 0 and even 100 are
// RETURN.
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

// The five bindings get five different keys, so a mixed-up slot shows. Buttons 1 and 2 cross over:
// button 1 pushes slot 2 (s) and button 2 pushes slot 1 (d). Buttons 3 and 5 share slot 3, and 6
// is ESC whatever the bindings are.
TEST_F(Input, PlayButtonsPushTheBindingsOfThePressMoment)
{
    const SDLKey bound[KEY_BINDINGS] = {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_e};
    for (int i = 0; i < KEY_BINDINGS; i++)
        g.opt->keys[i] = bound[i];
    const struct { int button; SDLKey key; } cases[] = {
        {0, SDLK_a}, {1, SDLK_s}, {2, SDLK_d}, {3, SDLK_w}, {4, SDLK_e}, {5, SDLK_w},
        {6, SDLK_ESCAPE}};
    // The time moves on for each press, so a press time left from the previous button cannot pass
    // the check.
    Uint32 t = 5000;
    for (auto c : cases) {
        g.now = ++t;
        play_input(g, button(SDL_JOYBUTTONDOWN, c.button));
        EXPECT_EQ(pushed(), (std::vector<Key>{{SDL_KEYDOWN, c.key}})) << "button " << c.button;
        EXPECT_EQ(g.joyPressAt, t) << "button " << c.button;
    }
}

// Both speeds start at 3, a value no button sets, so an axis the button should leave alone is seen
// to keep it: button 100 turns 3, 3 into 3, -5, while the diagonals 104 to 107 replace both.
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

// Stick events become a fixed speed of 5 either way, however far the stick is pushed: -30000 gives
// -5 and 12000 gives 5. Axis 2 is logged with its speed but changes neither paddle speed. Mouse
// motion goes past the speeds and moves the paddles at once by its own pixels.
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

// A direction button's release clears just the axes it drives: 102 leaves dy at -5, 100 leaves dx
// at 5, and 104 clears both. Button 3 drives no paddle, yet its release ends the key steps and the
// repeat and stamps the release time like the others.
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
            // The time differs from one case to the next, so joyReleaseAt has to be written by
            // this very release.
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

// Away from the play screen the stick may stop a paddle but not start or turn one: 20000 leaves dy
// at -5, then 0 clears it. Each axis stops its own speed, and -300 lies inside the dead zone, so
// it counts as centred.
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

// The wait has to be longer than 200 ms: pressed at 1000, the button is quiet at 1200 and repeats
// at 1201. From then on each call pushes one key, whether 16 or 23 ms have passed.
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
    // Button 5 was never pressed, yet its release ends the repeat of button 0.
    g.now = 1250;
    input_any_screen(g, button(SDL_JOYBUTTONUP, 5));
    g.now = 1300;
    play_joy_repeat(g);
    EXPECT_EQ(pushed().size(), 0u) << "any release stops the repeat";
}

// Button 6 goes down during play, but by the time it comes up the title screen is showing. Had
// that release been missed, the press from 2000 would look 7000 ms old at 9000 and push ESC again.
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

// ------------------------------------------------- through the whole shell

namespace {

// Adds the ways in and out of a game to the shell fixture. An ASSERT that fails inside one of
// these helpers leaves the helper alone; the test that called it runs on.
class InputShell : public ShellTest {
protected:
    // ESC on the title screen and the tick that sets the game up, then an
    // empty well.
    void StartGame()
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        ASSERT_TRUE(g.inGame);
        g.bucket->Init(0);
    }

    void SwitchToTimed()
    {
        NoMusic();
        g.mainMenu->SetChoice(4);
        Press(SDLK_RETURN);
        Frame();
        ASSERT_FALSE(g.marathonMode);
    }

    // A timed game whose time runs out in the next frame.
    void EndGameInTheNextFrame() { g.deadline = get_ticks() + 1; }

};

}  // namespace

// The expected cells are worked out from the bar before the press. Blocks are cell indexes, so one
// step left is -1 and one row down is +WELL_COLUMNS. PAUSE has to be the last case, because it
// leaves the play screen.
TEST_F(InputShell, PlayButtonsMoveTurnAndPauseThePiece)
{
    StartGame();
    enum Effect { LEFT, RIGHT, DOWN, CW, CCW, PAUSE };
    const struct {
        int button;
        Effect effect;
    } cases[] = {
        {0, LEFT}, {2, RIGHT}, {1, DOWN}, {3, CW}, {5, CW}, {4, CCW}, {6, PAUSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FreshBar();
        std::vector<int> expected = Blocks();
        switch (c.effect) {
        case LEFT: expected = Shifted(expected, -1); break;
        case RIGHT: expected = Shifted(expected, 1); break;
        case DOWN: expected = Shifted(expected, WELL_COLUMNS); break;
        case CW: expected = Turned(true); break;
        case CCW: expected = Turned(false); break;
        case PAUSE: break;
        }
        JoyButton(SDL_JOYBUTTONDOWN, c.button);
        Frame();
        EXPECT_EQ(Blocks(), expected);
        EXPECT_EQ(g.joyPressAt, g.prevFrame) << "the press is the frame's";
        EXPECT_EQ(g.state, c.effect == PAUSE ? TITLE_SCREEN : PLAY_SCREEN);
        JoyButton(SDL_JOYBUTTONUP, c.button);
        Frame();
        EXPECT_EQ(Blocks(), expected) << "one move a press";
    }
    EXPECT_TRUE(g.inGame) << "button 6 pauses";
}

// A press in one frame sets the speed, but the paddles start moving in the next: at button 103, x
// stays 150 in the press frame, then goes to 155 and 160. The stick is let go at 10000 or 100 as
// well as at 0, as anything inside the dead zone is a release.
TEST_F(InputShell, PlayMouseAndDirectionsDriveThePaddles)
{
    StartGame();
    const struct {
        const char* name;
        void (*press)();
        void (*release)();
        int dx, dy;
    } cases[] = {
        {"button 100", [] { JoyButton(SDL_JOYBUTTONDOWN, 100); }, [] { JoyButton(SDL_JOYBUTTONUP, 100); }, 0, -5},
        {"button 101", [] { JoyButton(SDL_JOYBUTTONDOWN, 101); }, [] { JoyButton(SDL_JOYBUTTONUP, 101); }, 0, 5},
        {"button 102", [] { JoyButton(SDL_JOYBUTTONDOWN, 102); }, [] { JoyButton(SDL_JOYBUTTONUP, 102); }, -5, 0},
        {"button 103", [] { JoyButton(SDL_JOYBUTTONDOWN, 103); }, [] { JoyButton(SDL_JOYBUTTONUP, 103); }, 5, 0},
        {"button 104", [] { JoyButton(SDL_JOYBUTTONDOWN, 104); }, [] { JoyButton(SDL_JOYBUTTONUP, 104); }, -5, -5},
        {"button 105", [] { JoyButton(SDL_JOYBUTTONDOWN, 105); }, [] { JoyButton(SDL_JOYBUTTONUP, 105); }, 5, -5},
        {"button 106", [] { JoyButton(SDL_JOYBUTTONDOWN, 106); }, [] { JoyButton(SDL_JOYBUTTONUP, 106); }, -5, 5},
        {"button 107", [] { JoyButton(SDL_JOYBUTTONDOWN, 107); }, [] { JoyButton(SDL_JOYBUTTONUP, 107); }, 5, 5},
        {"stick left", [] { JoyAxis(0, -20000); }, [] { JoyAxis(0, 0); }, -5, 0},
        {"stick down", [] { JoyAxis(1, 32767); }, [] { JoyAxis(1, 10000); }, 0, 5},
        {"stick down-right", [] { JoyAxis(0, 15000); JoyAxis(1, 15000); },
         [] { JoyAxis(0, -100); JoyAxis(1, 100); }, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Well away from the ends of their runs.
        g.paddle->x = 150;
        g.paddle->y = 110;
        int x = g.paddle->x, y = g.paddle->y;
        c.press();
        Frame();
        EXPECT_EQ(g.padDx, c.dx);
        EXPECT_EQ(g.padDy, c.dy);
        EXPECT_EQ(g.paddle->x, x) << "the paddles move in the next tick";
        Frame();
        EXPECT_EQ(g.paddle->x, x + c.dx);
        EXPECT_EQ(g.paddle->y, y + c.dy);
        Frame();
        EXPECT_EQ(g.paddle->x, x + 2 * c.dx);
        c.release();
        Frame();
        EXPECT_EQ(g.padDx, 0);
        EXPECT_EQ(g.padDy, 0);
        // The position is read again after the release frame, since the paddles move before the
        // input of a frame is handled and so take one more step in it.
        x = g.paddle->x;
        y = g.paddle->y;
        Frame();
        EXPECT_EQ(g.paddle->x, x) << "let go, the paddles stop";
        EXPECT_EQ(g.paddle->y, y);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }

    // The mouse moves them by its own motion; its buttons mean nothing.
    g.paddle->x = 150;
    g.paddle->y = 110;
    int x = g.paddle->x, y = g.paddle->y;
    FreshBar();
    std::vector<int> bar = Blocks();
    // Unlike a held direction, mouse motion shows in the same frame. The empty queue at the end
    // proves that the clicks were not turned into keys for a later frame.
    MouseMotion(7, -4);
    MouseButton();
    MouseButton(SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(g.paddle->x, x + 7);
    EXPECT_EQ(g.paddle->y, y - 4);
    EXPECT_EQ(Blocks(), bar);
    EXPECT_EQ(g.state, PLAY_SCREEN);
    EXPECT_EQ(Pending(), 0);
}

// The press stamps frame 0, and the repeat needs more than 200 ms. At 16 ms a frame, frame 12 is
// at 192 and frame 13 at 208, so the steps resume at index 13. At 45 ms, frame 4 is at 180 and
// frame 5 at 225, so they resume at index 5. The second case lets go of button 3 instead of the
// held 0, which ends the repeat just the same.
TEST_F(InputShell, AHeldButtonRepeatsFromTwoHundredMilliseconds)
{
    // Steps to the left in each frame after the press: the press, a wait
    // of 200 ms, then every frame; the release frame still takes the key
    // pushed before it, one step; after it nothing.
    const struct {
        Uint32 frameMs;
        int releaseAfter;     // frames after the press frame
        int releasedButton;
        std::vector<int> steps;
    } cases[] = {
        {16, 14, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {45, 5, 3, {1, 0, 0, 0, 0, 2, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameMs);
        // Each case needs a shell with no press or release time left over, so the running one is
        // torn down and a new one started by hand. The fixture's own TearDown then ends the last
        // one.
        TearDown();
        g = GameShell();
        StartShell();
        StartGame();
        FreshBar();
        // Starting at the right wall leaves room for the steps to the left; near the left wall,
        // blocked moves would look like missing repeats.
        while (g.tetrad->MoveRight(g.bucket))
            ;
        int before = g.tetrad->block[0];
        std::vector<int> steps;
        JoyButton(SDL_JOYBUTTONDOWN, 0);
        for (size_t f = 0; f < c.steps.size(); f++) {
            if ((int)f == c.releaseAfter + 1)
                JoyButton(SDL_JOYBUTTONUP, c.releasedButton);
            Frame(c.frameMs);
            // A step to the left lowers the cell index by one. A fall by one row would show up
            // here as -WELL_COLUMNS, so the expected lists also rule that out.
            steps.push_back(before - g.tetrad->block[0]);
            before = g.tetrad->block[0];
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }
}

// One game is paused and resumed twice, once for each way, so the second round also starts from a
// resumed game.
TEST_F(InputShell, AGamePausedWithButtonSixResumes)
{
    // Its release on the title screen ends the hold, however the game is
    // resumed.
    const struct {
        const char* name;
        void (*resume)();
    } ways[] = {
        {"ESC", [] { Press(SDLK_ESCAPE); }},
        {"button 1 on Resume Game", [] {
             JoyButton(SDL_JOYBUTTONDOWN, 1);
             JoyButton(SDL_JOYBUTTONUP, 1);
         }},
    };
    StartGame();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        JoyButton(SDL_JOYBUTTONDOWN, 6);
        Frame();
        ASSERT_EQ(g.state, TITLE_SCREEN);
        Frame(80);
        JoyButton(SDL_JOYBUTTONUP, 6);
        Frame();
        // Far longer than the 200 ms wait: a hold that had not ended would be long overdue when
        // play goes on, and a repeated ESC would pause the game again within the second run below.
        Frames(2000);
        ASSERT_EQ(g.mainMenu->GetChoice(), 1);
        w.resume();
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        Frames(1000);
        EXPECT_EQ(g.state, PLAY_SCREEN) << "the pause does not come back";
    }
}

// The speeds live in g and outlast the screen change, so a direction let go on the game-over
// screen must still clear them. Otherwise the paddles of the next game, started in the same shell,
// would drift with nothing held.
TEST_F(InputShell, ADirectionHeldAsTheGameEndsIsLetGoOnTheNextScreen)
{
    const struct {
        const char* name;
        void (*hold)();
        void (*letGo)();
    } cases[] = {
        {"button 103", [] { JoyButton(SDL_JOYBUTTONDOWN, 103); }, [] { JoyButton(SDL_JOYBUTTONUP, 103); }},
        {"button 106", [] { JoyButton(SDL_JOYBUTTONDOWN, 106); }, [] { JoyButton(SDL_JOYBUTTONUP, 106); }},
        {"stick", [] { JoyAxis(0, -30000); JoyAxis(1, 30000); },
         [] { JoyAxis(0, 0); JoyAxis(1, 0); }},
    };
    SwitchToTimed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        c.hold();
        Frame();
        ASSERT_TRUE(g.padDx != 0 || g.padDy != 0);
        EndGameInTheNextFrame();
        Frame();
        ASSERT_EQ(g.state, GAMEOVER_SCREEN);
        c.letGo();
        Frame();
        EXPECT_EQ(g.padDx, 0);
        EXPECT_EQ(g.padDy, 0);
        // On through the name entry and the tables to the title screen.
        Press(SDLK_RETURN);
        Frame();
        ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
        Press(SDLK_RETURN);
        Frame();
        Press(SDLK_RETURN);
        Frame();
        ASSERT_EQ(g.state, TITLE_SCREEN);

        // The next game's paddles stay where they are put.
        StartGame();
        int x = g.paddle->x, y = g.paddle->y;
        Frames(5 * 16);
        EXPECT_EQ(g.paddle->x, x);
        EXPECT_EQ(g.paddle->y, y);
        // The game is ended through the menu because ESC on the title screen resumes a paused
        // game; the next case needs a new one.
        Press(SDLK_ESCAPE);
        Frame();
        g.mainMenu->SetChoice(2);   // End Current Game
        Press(SDLK_RETURN);
        Frame();
        ASSERT_FALSE(g.inGame);
    }
}

TEST_F(InputShell, GameOverAndHighScoreButtons)
{
    // Game over: any button or mouse button is RETURN, motion means
    // nothing. Name entry: any button is RETURN. The tables: any button
    // ends them.
    const int buttons[] = {0, 1, 6, 100, 107};
    SwitchToTimed();
    for (int b : buttons) {
        SCOPED_TRACE(b);
        StartGame();
        EndGameInTheNextFrame();
        Frame();
        ASSERT_EQ(g.state, GAMEOVER_SCREEN);
        // 60 pixels and 30000 would both be steps in a menu, so they would show if this screen
        // used the menu translation.
        MouseMotion(0, 60);
        JoyAxis(1, 30000);
        JoyAxis(0, -30000);
        JoyButton(SDL_JOYBUTTONUP, b);
        Frame();
        EXPECT_EQ(g.state, GAMEOVER_SCREEN) << "motion and releases change nothing";
        JoyAxis(1, 0);
        JoyAxis(0, 0);
        Frame();

        JoyButton(SDL_JOYBUTTONDOWN, b);
        Frame();
        ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
        ASSERT_TRUE(g.nameEntry) << "a timed game's score beats the empty table";
        Press(SDLK_k);
        Frame();
        // The same button does two jobs in a row: here it ends the name entry and stays on the
        // tables, and the next press leaves them. An extra RETURN left in the queue would pick a
        // line on the title screen, hence the check for an empty queue.
        JoyButton(SDL_JOYBUTTONDOWN, b);
        Frame();
        EXPECT_FALSE(g.nameEntry) << "the button entered the name";
        EXPECT_STREQ(g.opt->highscorenames[g.scoreTable][0], "k");
        EXPECT_EQ(g.state, HIGHSCORE_SCREEN);

        JoyButton(SDL_JOYBUTTONDOWN, b);
        Frame();
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(Pending(), 0);
    }

    StartGame();
    EndGameInTheNextFrame();
    Frame();
    ASSERT_EQ(g.state, GAMEOVER_SCREEN);
    MouseButton(SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(g.state, HIGHSCORE_SCREEN) << "a click is RETURN";
}
