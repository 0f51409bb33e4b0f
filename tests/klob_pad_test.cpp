// A game pad laid out like the handheld: what every screen does with its
// buttons and hat.
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "platform/pad.h"
#include "shell_driver.h"

namespace {

// Sends joystick button, hat and axis events to the shell, runs frames and checks what they
// changed: the screen, the menu choice, the falling blocks or the speed and place of the paddle.
// The fixture marks the shell's pad as mapped before the base class sets up and takes that back
// afterwards, because the pad's state is shared between tests. Input takes effect only when a
// frame runs, so tests send events first and then call Frame(), twice where a button must first
// become a key. Tests begin on the title screen and reach other screens through its menu, so their
// steps build on each other.
class PadShell : public ShellTest {
protected:
    void SetUp() override
    {
        // Both calls come before the base set-up, so whatever that runs already meets an empty
        // event stream and a mapped pad.
        reset_event_stream();
        shell_pad().SetMapped(true);
        ShellTest::SetUp();
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the base cleans up while the pad is still mapped, then the
        // raw numbering returns so that no later test inherits the mapping or leftover events.
        ShellTest::TearDown();
        shell_pad().SetMapped(false);
        reset_event_stream();
    }

    static void Down(int padButton) { JoyButton(SDL_JOYBUTTONDOWN, padButton); }
    static void Up(int padButton) { JoyButton(SDL_JOYBUTTONUP, padButton); }
    // A press and its release in the next frame.
    void Click(int padButton)
    {
        // Both events are sent before the one frame. Where a menu takes a single event a frame,
        // tests call Down, Frame and Up themselves.
        Down(padButton);
        Up(padButton);
        Frame();
    }
    // The value is the hat's whole position, not a change to it, so letting go means sending
    // SDL_HAT_CENTERED.
    static void Hat(Uint8 value) { JoyHat(0, value); }

    // Needs the title menu's cursor on entry 1, since the click chooses whatever is selected. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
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
    // Goes from 2 to 3 and back to 2, so up is seen to move one entry.
    Click(PAD_DPAD_DOWN);
    Click(PAD_DPAD_UP);
    EXPECT_EQ(g.mainMenu->GetChoice(), 2);
    // A negative value on axis 1 is up, from 2 to 1. Centring the stick gets a frame of its own
    // and must not step again.
    JoyAxis(1, -30000);
    Frame();
    JoyAxis(1, 0);
    Frame();
    EXPECT_EQ(g.mainMenu->GetChoice(), 1) << "the left stick is axes 0 and 1";

    // The right face button is the handheld's 2, which the title ignores;
    // on a raw joystick the same number would be RETURN.
    for (int b : {PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_GUIDE, PAD_LEFT_SHOULDER})
        Click(b);
    // One more frame, so a key pushed for the last button would have acted before the checks.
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
    // PAD_START has to be the last case: it leaves the play screen, which the other cases need.
    const struct {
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
        std::vector<int> expected = Blocks();
        switch (c.effect) {
        case LEFT: expected = Shifted(expected, -1); break;
        case RIGHT: expected = Shifted(expected, 1); break;
        // Blocks are numbered row by row, so one row down adds WELL_COLUMNS where one column adds
        // 1.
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
    // Pausing changes only the screen; the game stays in progress and can be resumed.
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
        // Plain function pointers, which lambdas without captures convert to; that works because
        // Down, Up and Hat are static.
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
        // Each case starts from the same place, so earlier moves do not add up.
        g.paddle->x = 150;
        g.paddle->y = 110;
        int x = g.paddle->x, y = g.paddle->y;
        c.press();
        Frame();
        EXPECT_EQ(g.padDx, c.dx);
        EXPECT_EQ(g.padDy, c.dy);
        Frame();
        // Two frames after the press the paddle has made one step: stick up-right takes it from
        // 150, 110 to 155, 105.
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
    // Left is dropped while up stays held, so padDx becomes 0 and padDy keeps its -5.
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
        // Leaving the Music menu returns here, so each round opens it again through entry 6.
        g.opt->graphicsmenu.SetChoice(6);
        Down(PAD_A);
        Frame();
        Frame();
        ASSERT_TRUE(g.opt->musicmenu.IsActive());
        // The release is used up before the next button, as it would otherwise still be waiting in
        // the Music menu.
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
    g.opt->rulesmenu.SetChoice(10);
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.opt->rulesmenu.GetChoice(), 11);
    Click(PAD_DPAD_DOWN);
    EXPECT_EQ(g.opt->rulesmenu.GetChoice(), 12);   // back to the title screen
    // The cursor rests on the entry that leaves, so a button wrongly taken for RETURN would show
    // as a change of screen.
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

    // On this entry a RETURN would leave the screen, which makes the check of PAD_B telling.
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
    // Choosing the mode left the cursor on entry 4; StartGame needs it on 1.
    g.mainMenu->SetChoice(1);
    StartGame();
    // A deadline 1 ms ahead runs out by the next frame, so the game ends without playing its full
    // time.
    g.deadline = get_ticks() + 1;
    Frame();
    ASSERT_EQ(g.state, GAMEOVER_SCREEN);

    Click(PAD_GUIDE);
    Frame();
    EXPECT_EQ(g.state, GAMEOVER_SCREEN) << "a button without a counterpart is nothing";
    Click(PAD_Y);
    ASSERT_EQ(g.state, HIGHSCORE_SCREEN);
    ASSERT_TRUE(g.nameEntry);
    // The name is typed on the keyboard; the pad button after it only confirms it, which stores
    // "k" in the table's first place.
    Press(SDLK_k);
    Frame();
    Click(PAD_DPAD_LEFT);
    EXPECT_FALSE(g.nameEntry) << "the button entered the name";
    EXPECT_STREQ(g.opt->highscorenames[g.scoreTable][0], "k");
    Click(PAD_START);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    // No event may be left over that could act on the title screen.
    EXPECT_EQ(Pending(), 0);
}
