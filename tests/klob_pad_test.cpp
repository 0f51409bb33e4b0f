// A game pad laid out like the handheld: the translation of its buttons and
// hat, and what every screen does with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "klob/pad.h"
#include "shell_driver.h"

namespace {

// Zeroing the event leaves the fields a test does not set at 0. The state follows from the type,
// so the two agree going in, and translate() checks that they still agree coming out.
SDL_Event button_event(Uint8 type, int number)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.button = (Uint8)number;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event hat_event(int hat, Uint8 value)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = (Uint8)hat;
    e.jhat.value = value;
    return e;
}

// Translated events as "down 100", "up 3", or the event type's number.
std::vector<std::string> translate(PadInput& pad, const SDL_Event& in)
{
    // One event can become several: a hat that jumps from LEFTUP to RIGHTDOWN gives two releases,
    // two presses and the hat event itself, five in all. Translate returns how many places of the
    // buffer it filled.
    SDL_Event out[PAD_MAX_EVENTS];
    int n = pad.Translate(in, out);
    std::vector<std::string> seen;
    for (int i = 0; i < n; i++) {
        const SDL_Event& e = out[i];
        if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) {
            EXPECT_EQ(e.jbutton.state, e.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
            seen.push_back(std::string(e.type == SDL_JOYBUTTONDOWN ? "down " : "up ") +
                           std::to_string(e.jbutton.button));
        } else if (e.type == SDL_JOYHATMOTION) {
            seen.push_back("hat " + std::to_string(e.jhat.hat) + " " +
                           std::to_string(e.jhat.value));
        } else {
            seen.push_back(std::to_string(e.type));
        }
    }
    return seen;
}

}  // namespace

TEST(Pad, ButtonsTakeTheHandheldsNumbers)
{
    // The handheld number -1 stands for no counterpart. The input 100 gives -1 although 100 is
    // what PAD_DPAD_UP becomes, so an event must be translated only once; a second pass would lose
    // the directions.
    const struct {
        int pad, handheld;
    } cases[] = {
        {PAD_X, 0}, {PAD_A, 1}, {PAD_B, 2}, {PAD_Y, 3},
        {PAD_LEFT_SHOULDER, 4}, {PAD_RIGHT_SHOULDER, 5}, {PAD_START, 6},
        {PAD_DPAD_UP, 100}, {PAD_DPAD_DOWN, 101}, {PAD_DPAD_LEFT, 102}, {PAD_DPAD_RIGHT, 103},
        // no counterpart on the handheld
        {PAD_BACK, -1}, {PAD_GUIDE, -1}, {PAD_LEFT_STICK, -1}, {PAD_RIGHT_STICK, -1},
        {15, -1}, {20, -1}, {21, -1}, {100, -1}, {255, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(pad_button(c.pad), c.handheld) << "pad button " << c.pad;
}

TEST(Pad, MappedOnlyUnderCompatWithTheSettingANumberOtherThanZero)
{
    // compat differs from original in the patch level alone and from other in the major and minor
    // numbers alone, so each refused version shows one condition at work. A null version is
    // refused too.
    const SDL_version compat = {1, 2, 60};
    const SDL_version original = {1, 2, 15};
    const SDL_version other = {2, 0, 60};
    const struct {
        const SDL_version* linked;
        // Leading blanks are skipped, so " 1" gives 1, while "" and "true" have no digits to read
        // and count as 0, the same as the unset null.
        const char* setting;
        bool mapped;
    } cases[] = {
        {&compat, "1", true},     {&compat, "2", true},      {&compat, " 1", true},
        {&compat, "0", false},    {&compat, nullptr, false}, {&compat, "", false},
        {&compat, "true", false},  // read as a number, as sdl12-compat does
        {&original, "1", false},  {&other, "1", false},      {nullptr, "1", false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " patch " +
                     std::to_string(c.linked ? c.linked->patch : -1));
        EXPECT_EQ(pad_mapped(c.linked, c.setting), c.mapped);
    }
}

TEST(Pad, RawButtonsPassUnchangedAndMappedOnesWithoutCounterpartAreDropped)
{
    PadInput pad;
    ASSERT_FALSE(pad.IsMapped()) << "raw until told otherwise";
    // The list includes 20 and 100, which a mapped pad would drop; on a raw pad both the press and
    // the release keep their number.
    for (int b : {0, 1, 4, 5, 6, 7, 11, 20, 100, 103, 107}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONDOWN, b)),
                  std::vector<std::string>{"down " + std::to_string(b)});
        EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONUP, b)),
                  std::vector<std::string>{"up " + std::to_string(b)});
    }

    pad.SetMapped(true);
    EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONDOWN, PAD_A)),
              std::vector<std::string>{"down 1"});
    EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONUP, PAD_DPAD_RIGHT)),
              std::vector<std::string>{"up 103"});
    // Press and release are both swallowed, so a screen sees neither half without the other. The
    // casts give the braced list the single element type it needs.
    for (int b : {(int)PAD_BACK, (int)PAD_GUIDE, (int)PAD_LEFT_STICK, (int)PAD_RIGHT_STICK, 15, 21}) {
        EXPECT_TRUE(translate(pad, button_event(SDL_JOYBUTTONDOWN, b)).empty()) << b;
        EXPECT_TRUE(translate(pad, button_event(SDL_JOYBUTTONUP, b)).empty()) << b;
    }

    // Everything that is not a button or a hat passes, mapped or not.
    SDL_Event axis;
    SDL_memset(&axis, 0, sizeof(axis));
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.axis = 1;
    axis.jaxis.value = -20000;
    SDL_Event out[PAD_MAX_EVENTS];
    // Read straight from Translate's buffer, because translate() would reduce an axis event to its
    // type number and hide a changed axis or value.
    ASSERT_EQ(pad.Translate(axis, out), 1);
    EXPECT_EQ(out[0].jaxis.axis, 1);
    EXPECT_EQ(out[0].jaxis.value, -20000);
    SDL_Event key;
    SDL_memset(&key, 0, sizeof(key));
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    EXPECT_EQ(translate(pad, key), std::vector<std::string>{std::to_string(SDL_KEYDOWN)});
}

TEST(Pad, HatDirectionsPressAndReleaseTheDirectionButtons)
{
    // One path of the hat; each step lists the buttons it gives, releases
    // first. The hat event itself follows them every time.
    const struct {
        // The order of the steps matters, since each is compared with the directions held after
        // the one before. From RIGHT to LEFTDOWN, 103 is let go and 101 and 102 go down; from UP
        // to RIGHTUP, 100 stays held and only 103 is new.
        Uint8 value;
        std::vector<std::string> events;
    } path[] = {
        {SDL_HAT_UP, {"down 100"}},
        {SDL_HAT_UP, {}},
        {SDL_HAT_RIGHTUP, {"down 103"}},
        {SDL_HAT_RIGHT, {"up 100"}},
        {SDL_HAT_LEFTDOWN, {"up 103", "down 101", "down 102"}},
        {SDL_HAT_CENTERED, {"up 101", "up 102"}},
        {SDL_HAT_LEFTUP, {"down 100", "down 102"}},
        {SDL_HAT_RIGHTDOWN, {"up 100", "up 102", "down 101", "down 103"}},
    };
    auto with_hat = [](std::vector<std::string> events, int hat, int value) {
        events.push_back("hat " + std::to_string(hat) + " " + std::to_string(value));
        return events;
    };
    // The hat gives 100 to 103 in both modes. On a mapped pad a button event numbered 100 is
    // dropped, so the hat's presses must not go through the button table.
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped" : "raw");
        PadInput pad;
        pad.SetMapped(mapped);
        int step = 0;
        for (const auto& p : path) {
            SCOPED_TRACE(step++);
            EXPECT_EQ(translate(pad, hat_event(0, p.value)), with_hat(p.events, 0, p.value));
        }
        // The path left hat 0 at RIGHTDOWN. Repeating that position after hat 1 moved gives no
        // buttons, which shows that the held directions are those of hat 0 alone.
        EXPECT_EQ(translate(pad, hat_event(1, SDL_HAT_UP)), with_hat({}, 1, SDL_HAT_UP))
            << "another hat makes no buttons";
        EXPECT_EQ(translate(pad, hat_event(0, SDL_HAT_RIGHTDOWN)),
                  with_hat({}, 0, SDL_HAT_RIGHTDOWN))
            << "nor did it move hat 0";
        // With 101 and 103 still held, DOWN would give just "up 103". After the reset it gives
        // "down 101" and no release, so the held directions are dropped without their releases
        // being sent.
        pad.Reset();
        EXPECT_EQ(translate(pad, hat_event(0, SDL_HAT_DOWN)),
                  with_hat({"down 101"}, 0, SDL_HAT_DOWN))
            << "a reset forgets what was held";
    }
}

// ------------------------------------------------- through the whole shell

namespace {

// Pad numbers go in as joystick events and the checks read the game state, so translation, shell
// and screens are tested together. The mapping is set before the base set-up runs and put back
// after the base tear-down.
class PadShell : public ShellTest {
protected:
    void SetUp() override
    {
        reset_event_stream();
        shell_pad().SetMapped(true);
        ShellTest::SetUp();
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        shell_pad().SetMapped(false);
        reset_event_stream();
    }

    static void Down(int padButton) { JoyButton(SDL_JOYBUTTONDOWN, padButton); }
    static void Up(int padButton) { JoyButton(SDL_JOYBUTTONUP, padButton); }
    // A press and its release in the next frame.
    void Click(int padButton)
    {
        // Both events are queued before the one frame runs. A menu that takes one event a frame
        // needs Down and Up with frames of their own instead.
        Down(padButton);
        Up(padButton);
        Frame();
    }
    static void Hat(Uint8 value) { JoyHat(0, value); }

    void StartGame()
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        Click(PAD_A);   // "Start Game!"
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        ASSERT_TRUE(g.inGame);
        g.bucket->Init(0);
    }
};

}  // namespace

TEST_F(PadShell, TitleMenuStepsWithTheDpadAndStickAndTheBottomButtonChooses)
{
    ASSERT_EQ(g.mainMenu->GetChoice(), 1);
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.mainMenu->GetChoice(), 2);
    Click(PAD_DPAD_DOWN);
    Click(PAD_DPAD_UP);
    EXPECT_EQ(g.mainMenu->GetChoice(), 2);
    JoyAxis(1, -30000);
    Frame();
    JoyAxis(1, 0);
    Frame();
    EXPECT_EQ(g.mainMenu->GetChoice(), 1) << "the left stick is axes 0 and 1";

    // The right face button is the handheld's 2, which the title ignores;
    // on a raw joystick the same number would be RETURN.
    for (int b : {PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_GUIDE, PAD_LEFT_SHOULDER})
        Click(b);
    // A start is given a frame beyond the click below, so a wrong choice gets the same time here
    // to show itself.
    Frame();
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.mainMenu->GetChoice(), 1);

    Click(PAD_A);
    Frame();
    EXPECT_EQ(g.state, PLAY_SCREEN);
}

TEST_F(PadShell, ARawJoystickKeepsItsNumbers)
{
    shell_pad().SetMapped(false);
    Click(1);   // the handheld's RETURN
    Frame();
    EXPECT_EQ(g.state, PLAY_SCREEN);
}

TEST_F(PadShell, PlayButtonsFormTheDiamondAndStartPauses)
{
    StartGame();
    enum Effect { NOTHING, LEFT, RIGHT, DOWN, CW, CCW, PAUSE };
    const struct {
        // PAD_START has to come last: it leaves the play screen and nothing in the loop goes back
        // to it.
        int button;
        Effect effect;
    } cases[] = {
        {PAD_X, LEFT}, {PAD_B, RIGHT}, {PAD_A, DOWN}, {PAD_Y, CW},
        {PAD_RIGHT_SHOULDER, CW}, {PAD_LEFT_SHOULDER, CCW},
        {PAD_BACK, NOTHING}, {PAD_GUIDE, NOTHING}, {PAD_LEFT_STICK, NOTHING},
        {PAD_RIGHT_STICK, NOTHING}, {PAD_START, PAUSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FreshBar();
        // The expected cells are worked out from the piece before the press. Cells are numbered
        // row by row, so one column is 1 and one row is WELL_COLUMNS. Buttons without effect and
        // the pause keep the cells as they are.
        std::vector<int> expected = Blocks();
        switch (c.effect) {
        case LEFT: expected = Shifted(expected, -1); break;
        case RIGHT: expected = Shifted(expected, 1); break;
        case DOWN: expected = Shifted(expected, WELL_COLUMNS); break;
        case CW: expected = Turned(true); break;
        case CCW: expected = Turned(false); break;
        default: break;
        }
        Down(c.button);
        Frame();
        EXPECT_EQ(Blocks(), expected);
        EXPECT_EQ(g.state, c.effect == PAUSE ? TITLE_SCREEN : PLAY_SCREEN);
        Up(c.button);
        Frame();
        EXPECT_EQ(Blocks(), expected) << "one move a press";
    }
    EXPECT_TRUE(g.inGame);
    Click(PAD_START);
    EXPECT_EQ(g.state, TITLE_SCREEN) << "Start on the title screen does not resume";
    Click(PAD_A);
    Frame();
    EXPECT_EQ(g.state, PLAY_SCREEN) << "the bottom button resumes";
}

TEST_F(PadShell, PlayDpadHatAndStickDriveThePaddles)
{
    StartGame();
    const struct {
        const char* name;
        // Lambdas without captures convert to these plain pointers, which is why Down, Up and Hat
        // have to be static.
        void (*press)();
        void (*release)();
        int dx, dy;
    } cases[] = {
        {"d-pad up", [] { Down(PAD_DPAD_UP); }, [] { Up(PAD_DPAD_UP); }, 0, -5},
        {"d-pad down", [] { Down(PAD_DPAD_DOWN); }, [] { Up(PAD_DPAD_DOWN); }, 0, 5},
        {"d-pad left", [] { Down(PAD_DPAD_LEFT); }, [] { Up(PAD_DPAD_LEFT); }, -5, 0},
        {"d-pad right", [] { Down(PAD_DPAD_RIGHT); }, [] { Up(PAD_DPAD_RIGHT); }, 5, 0},
        {"d-pad up and left", [] { Down(PAD_DPAD_UP); Down(PAD_DPAD_LEFT); },
         [] { Up(PAD_DPAD_LEFT); Up(PAD_DPAD_UP); }, -5, -5},
        {"hat right", [] { Hat(SDL_HAT_RIGHT); }, [] { Hat(SDL_HAT_CENTERED); }, 5, 0},
        {"hat down-left", [] { Hat(SDL_HAT_LEFTDOWN); }, [] { Hat(SDL_HAT_CENTERED); }, -5, 5},
        {"stick up-right", [] { JoyAxis(0, 20000); JoyAxis(1, -20000); },
         [] { JoyAxis(0, 0); JoyAxis(1, 0); }, 5, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The paddle stays where the last case moved it, so it is put back to a spot with room for
        // a step of 5 in each direction.
        g.paddle->x = 150;
        g.paddle->y = 110;
        int x = g.paddle->x, y = g.paddle->y;
        c.press();
        Frame();
        EXPECT_EQ(g.padDx, c.dx);
        EXPECT_EQ(g.padDy, c.dy);
        // The first frame turns the input into padDx and padDy, the second moves the paddle by
        // them. After both it has moved by one step, not two.
        Frame();
        EXPECT_EQ(g.paddle->x, x + c.dx);
        EXPECT_EQ(g.paddle->y, y + c.dy);
        c.release();
        Frame();
        EXPECT_EQ(g.padDx, 0);
        EXPECT_EQ(g.padDy, 0);
        EXPECT_EQ(g.state, PLAY_SCREEN);
    }

    // From one diagonal of the hat to the next only one direction changes.
    Hat(SDL_HAT_LEFTUP);
    Frame();
    Hat(SDL_HAT_UP);
    Frame();
    EXPECT_EQ(g.padDx, 0);
    EXPECT_EQ(g.padDy, -5);
    Hat(SDL_HAT_RIGHTUP);
    Frame();
    EXPECT_EQ(g.padDx, 5);
    EXPECT_EQ(g.padDy, -5);
    Hat(SDL_HAT_CENTERED);
    Frame();
    EXPECT_EQ(g.padDx, 0);
    EXPECT_EQ(g.padDy, 0);
}

TEST_F(PadShell, OptionMenusStepWithTheDpadAndTheMusicMenuLeavesWithStart)
{
    g.mainMenu->SetChoice(6);   // "Graphics/Sound..."
    Click(PAD_A);
    ASSERT_EQ(g.state, OPTION_SCREEN);
    ASSERT_TRUE(g.opt->graphicsmenu.IsActive());
    int first = g.opt->graphicsmenu.GetChoice();

    // This menu handles one event a frame: the press, then its release.
    Down(PAD_DPAD_DOWN);
    Frame();
    Frame();   // the DOWN key it pushed
    Up(PAD_DPAD_DOWN);
    Frame();
    EXPECT_EQ(g.opt->graphicsmenu.GetChoice(), first + 1);

    // The Music menu: every button but the handheld's 6 is RETURN, which
    // keeps the track that plays (the cursor starts on it); Start is ESC.
    for (int leave : {(int)PAD_DPAD_DOWN, (int)PAD_START}) {
        SCOPED_TRACE(leave);
        // Item 6 opens the Music menu anew for each way out. PAD_DPAD_DOWN arrives as 101 and so
        // counts as RETURN there, although the same button moves the cursor in the graphics menu.
        g.opt->graphicsmenu.SetChoice(6);
        Down(PAD_A);
        Frame();
        Frame();
        ASSERT_TRUE(g.opt->musicmenu.IsActive());
        Up(PAD_A);
        Frame();
        Click(PAD_GUIDE);
        EXPECT_TRUE(g.opt->musicmenu.IsActive()) << "a button without a counterpart is nothing";
        int playing = g.opt->GetMusic();
        Click(leave);
        EXPECT_FALSE(g.opt->musicmenu.IsActive());
        EXPECT_TRUE(g.opt->graphicsmenu.IsActive());
        EXPECT_EQ(g.opt->GetMusic(), playing);
    }
    EXPECT_EQ(g.state, OPTION_SCREEN);
}

TEST_F(PadShell, RulesMenuStepsWithTheDpadAndChoosesWithTheBottomButton)
{
    g.mainMenu->SetChoice(2);   // "Rules/Difficulty..."
    Click(PAD_A);
    ASSERT_EQ(g.state, OPTION_SCREEN);
    ASSERT_TRUE(g.opt->rulesmenu.IsActive());
    // Starting at 10 brings the cursor to 12 in two steps. A click with its single frame is enough
    // for each, unlike in the graphics menu.
    g.opt->rulesmenu.SetChoice(10);
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.opt->rulesmenu.GetChoice(), 11);
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.opt->rulesmenu.GetChoice(), 12);   // back to the title screen
    // The cursor is on the item that leaves, so an ESC or RETURN made from either button would
    // show as a change of screen.
    Click(PAD_START);
    EXPECT_EQ(g.state, OPTION_SCREEN) << "Start is no ESC here";
    Click(PAD_B);
    EXPECT_EQ(g.state, OPTION_SCREEN) << "nor is the right face button RETURN";
    Click(PAD_A);
    EXPECT_EQ(g.state, TITLE_SCREEN);
}

TEST_F(PadShell, ControlScreenStepsWithTheDpadAndChoosesWithTheBottomButton)
{
    g.mainMenu->SetChoice(3);   // "Controls..."
    Click(PAD_A);
    ASSERT_EQ(g.state, CONTROL_SCREEN);
    Frame();
    int first = g.opt->controlsmenu.GetChoice();
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.opt->controlsmenu.GetChoice(), first + 1);
    Click(PAD_DPAD_UP);
    EXPECT_EQ(g.opt->controlsmenu.GetChoice(), first);

    g.opt->controlsmenu.SetChoice(8);   // back
    Click(PAD_B);
    EXPECT_EQ(g.state, CONTROL_SCREEN) << "the right face button is not RETURN";
    Click(PAD_A);
    EXPECT_EQ(g.state, TITLE_SCREEN);
}

TEST_F(PadShell, GameOverAndHighScoreTakeAnyMappedButton)
{
    NoMusic();
    g.mainMenu->SetChoice(4);   // the mode: timed games end by the clock
    Click(PAD_A);
    ASSERT_FALSE(g.marathonMode);
    // StartGame clicks the item under the cursor, which the mode switch left on 4.
    g.mainMenu->SetChoice(1);
    StartGame();
    // One millisecond from now, so the next frame's time step is enough to pass the deadline.
    g.deadline = get_ticks() + 1;
    Frame();
    ASSERT_EQ(g.state, GAMEOVER_SCREEN);

    Click(PAD_GUIDE);
    Frame();
    EXPECT_EQ(g.state, GAMEOVER_SCREEN) << "a button without a counterpart is nothing";
    Click(PAD_Y);
    ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
    ASSERT_TRUE(g.nameEntry);
    Press(SDLK_k);
    Frame();
    // During name entry 102 confirms the name instead of moving anything. The name lands in place
    // 0 of this mode's table, and the next press leaves the screen.
    Click(PAD_DPAD_LEFT);
    EXPECT_FALSE(g.nameEntry) << "the button entered the name";
    EXPECT_STREQ(g.opt->highscorenames[g.scoreTable][0], "k");
    Click(PAD_START);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(Pending(), 0);
}
