// The control screen: the Controls menu and the setting of the piece keys,
// driven through the real shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "shell_driver.h"

namespace {

const SDLKey DEFAULTS[KEY_BINDINGS] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE};
// Compared character for character with the menu text in front of the key's name, so the padding
// before "=" counts.
const char* const LABELS[KEY_BINDINGS] = {"Tetrad Move Left  = ", "Tetrad Move Right = ",
                                          "Tetrad Move Down  = ", "Tetrad Rotate CW  = ",
                                          "Tetrad Rotate CCW = "};

// Every test starts on the control screen, reached from the title screen. Input is queued with
// Press, MouseMotion and the like, and acts only when Frame runs the shell. Key wraps one key
// press in the steps that make its sound testable. ExpectBindings then compares the stored keys
// with what the menu shows.
class Controls : public ShellTest {
protected:
    Option* opt = nullptr;
    Menu* menu = nullptr;
    // A marker chunk, never meant to be heard: finding it on the interface channel means that no
    // effect has played since Quiet.
    Mix_Chunk* silence = nullptr;
    // Mix_QuickLoad_RAW does not copy these samples, so they have to live as long as the chunk
    // does. As a member they outlast it, since TearDown frees the chunk.
    Uint8 samples[64] = {};

    void SetUp() override
    {
        // Has to come first: opt and menu are taken from the shell that it starts.
        ShellTest::SetUp();
        opt = g.opt;
        menu = &opt->controlsmenu;
        silence = Mix_QuickLoad_RAW(samples, sizeof(samples));
        // A failed ASSERT in Enter returns only from Enter, but gtest then skips the test body,
        // because the failure fell within SetUp.
        Enter();
    }

    void TearDown() override
    {
        // Set-up is undone in reverse, so the chunk goes before the shell. The test for null
        // covers a set-up that failed before the chunk was made.
        if (silence)
            Mix_FreeChunk(silence);
        silence = nullptr;
        ShellTest::TearDown();
    }

    // As the title screen's "Controls...".
    void Enter()
    {
        g.mainMenu->SetChoice(3);
        Press(SDLK_RETURN);
        Frame();
        ASSERT_EQ(g.state, CONTROL_SCREEN);
    }

    // The interface channel is emptied, so that Heard tells what came after.
    void Quiet()
    {
        // Mix_GetChunk goes on naming the last chunk of a channel after it has stopped, so halting
        // alone would leave the previous effect there. Playing the marker replaces it, and the
        // halt then frees the channel.
        Mix_PlayChannelTimed(CHANNEL_INTERFACE, silence, 0, -1);
        Mix_HaltChannel(CHANNEL_INTERFACE);
    }
    Mix_Chunk* Heard()
    {
        // Holds the last effect only: of two played since Quiet, the later one is seen.
        Mix_Chunk* c = Mix_GetChunk(CHANNEL_INTERFACE);
        return c == silence ? nullptr : c;
    }
    // A cursor step may play either of the two rotate effects, so both count.
    bool HeardSwish() { return Heard() && (Heard() == rotate1 || Heard() == rotate2); }

    void Key(SDLKey sym)
    {
        // Quiet comes before the key, so an effect of an earlier key cannot pass for this one's.
        Quiet();
        Press(sym);
        Frame();
    }

    // RETURN on line n: the binding of that line waits for its key.
    void StartSetting(int line)
    {
        // The ASSERT leaves only this helper; a test that calls it runs on after a failure.
        menu->SetChoice(line);
        Key(SDLK_RETURN);
        ASSERT_TRUE(opt->IsSettingKey());
    }

    std::string Line(int n) { return text_line(menu->text, n); }
    std::string Shows(int binding, SDLKey key)
    {
        return std::string(LABELS[binding]) + SDL_GetKeyName(key);
    }

    void ExpectBindings(const std::vector<SDLKey>& keys, const char* what)
    {
        // Each binding is checked in three places: the key stored, the text of its line and the
        // line's state. MENU_NORMAL on all five lines also shows that none is still marked as
        // waiting. keys needs KEY_BINDINGS entries.
        for (int b = 0; b < KEY_BINDINGS; b++) {
            EXPECT_EQ(opt->GetKey(b), (int)keys[b]) << what << ", binding " << b;
            EXPECT_EQ(Line(b + 2), Shows(b, keys[b])) << what;
            EXPECT_EQ(menu->GetState(b + 2), MENU_NORMAL) << what << ", line " << b + 2;
        }
    }
};

}  // namespace

TEST_F(Controls, EveryFramePrintsTheScreenAndTakesAllPendingEvents)
{
    // Three DOWNs in one frame take the cursor from 1 to 4; a screen that read one event a frame
    // would stop at 2.
    menu->SetChoice(1);
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    // Capturing starts after the set-up frames, which would otherwise add lines of their own. The
    // second Frame has no events and must print all the same.
    StdoutCapture out;
    Frame();
    EXPECT_EQ(menu->GetChoice(), 4);
    EXPECT_EQ(Pending(), 0);
    Frame();
    EXPECT_EQ(out.Text(), "CONTROL_SCREEN\nCONTROL_SCREEN\n");
    EXPECT_TRUE(menu->IsActive());
}

TEST_F(Controls, CursorSkipsTheDisabledPaddleLine)
{
    const struct {
        int from;
        SDLKey key;
        int to;
    } moves[] = {
        {6, SDLK_DOWN, 8}, {8, SDLK_UP, 6}, {8, SDLK_DOWN, 1}, {1, SDLK_UP, 8}, {2, SDLK_DOWN, 3},
    };
    for (const auto& m : moves) {
        menu->SetChoice(m.from);
        Key(m.key);
        EXPECT_EQ(menu->GetChoice(), m.to) << m.from;
        EXPECT_TRUE(HeardSwish()) << m.from;
        EXPECT_FALSE(opt->IsSettingKey());
    }
    EXPECT_EQ(menu->GetState(7), MENU_DISABLED);
}

TEST_F(Controls, AnyKeyBecomesTheWaitingBinding)
{
    // The arrows too, and keys no screen otherwise reads.
    const struct {
        int line;
        SDLKey key;
    } cases[] = {
        {2, SDLK_a}, {3, SDLK_UP}, {4, SDLK_DOWN}, {5, SDLK_F1}, {6, SDLK_LSHIFT}, {2, SDLK_q},
        {6, SDLK_KP5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The expected keys are worked out from DEFAULTS, so trades of the case before must not
        // remain.
        opt->DefaultControls();
        StartSetting(c.line);
        EXPECT_EQ(Heard(), tick);
        EXPECT_EQ(menu->GetState(c.line), MENU_MARKED) << "the waiting line is marked";
        EXPECT_EQ(g.state, CONTROL_SCREEN);

        Key(c.key);
        std::vector<SDLKey> expected(DEFAULTS, DEFAULTS + KEY_BINDINGS);
        // A key another binding holds is traded for the old one.
        for (int b = 0; b < KEY_BINDINGS; b++)
            if (expected[b] == c.key)
                expected[b] = DEFAULTS[c.line - 2];
        // Set after the loop; set before it, the loop would find the key here too and put the old
        // one back.
        expected[c.line - 2] = c.key;
        ExpectBindings(expected, SDL_GetKeyName(c.key));
        EXPECT_FALSE(opt->IsSettingKey());
        EXPECT_EQ(menu->GetChoice(), c.line) << "the cursor stays on the line";
        EXPECT_EQ(g.state, CONTROL_SCREEN);
        EXPECT_FALSE(g.quit) << "q is no quit key here";
    }
}

TEST_F(Controls, BindingsTradeKeys)
{
    // Move Left takes Rotate CW's UP; Rotate CW gets LEFT.
    StartSetting(2);
    // The steps of this test build on each other: the trade made here is still in the expected
    // keys of the next two.
    Key(SDLK_UP);
    ExpectBindings({SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_SPACE}, "left to UP");

    // The key a binding already holds: nothing changes, the wait ends.
    StartSetting(4);
    Key(SDLK_DOWN);
    ExpectBindings({SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_SPACE}, "down to DOWN");
    EXPECT_FALSE(opt->IsSettingKey());

    // A new key for a binding: no one else changes.
    StartSetting(6);
    Key(SDLK_x);
    ExpectBindings({SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_x}, "ccw to x");

    // Reset to defaults.
    menu->SetChoice(1);
    Key(SDLK_RETURN);
    EXPECT_EQ(Heard(), tick);
    // The braces choose vector's range constructor, since pointers do not convert to SDLKey.
    ExpectBindings({DEFAULTS, DEFAULTS + KEY_BINDINGS}, "defaults");
    EXPECT_FALSE(opt->IsSettingKey());
    EXPECT_EQ(g.state, CONTROL_SCREEN);
}

TEST_F(Controls, EscapeAndReturnCancelTheWait)
{
    // Neither key can therefore be bound. The tick of the RETURN that began the wait is not heard
    // here, because Key quiets the channel again before the cancelling key.
    const struct {
        SDLKey key;
        Mix_Chunk** heard;   // nullptr: silent
    } cases[] = {{SDLK_ESCAPE, &toing}, {SDLK_RETURN, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        StartSetting(3);
        Key(c.key);
        EXPECT_FALSE(opt->IsSettingKey());
        EXPECT_EQ(menu->GetState(3), MENU_NORMAL) << "unmarked";
        ExpectBindings({DEFAULTS, DEFAULTS + KEY_BINDINGS}, "cancelled");
        EXPECT_EQ(Heard(), c.heard ? *c.heard : nullptr);
        EXPECT_EQ(g.state, CONTROL_SCREEN) << "a cancel stays on the screen";

        // The next key is an ordinary key again.
        Key(SDLK_UP);
        EXPECT_EQ(menu->GetChoice(), 2);
        EXPECT_FALSE(opt->IsSettingKey());
        EXPECT_EQ(opt->GetKey(1), (int)SDLK_RIGHT);
    }
}

TEST_F(Controls, EscapeAndTheLastLineLeaveForTheTitleScreen)
{
    const struct {
        bool escape;
        Mix_Chunk** heard;
    } ways[] = {{true, &toing}, {false, &tick}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.escape);
        // The way before left for the title screen, so the state is put back by hand.
        g.state = CONTROL_SCREEN;
        // Makes the screen timer old. Were it not restarted on leaving, 6000 + 7900 ms would be
        // well past the 8000 ms after which the title screen turns to the tables.
        ticks_advance(6000);
        if (w.escape) {
            Key(SDLK_ESCAPE);
        } else {
            menu->SetChoice(8);
            Key(SDLK_RETURN);
        }
        EXPECT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(g.screenTimer, get_ticks()) << "the title screen waits its full time";
        EXPECT_EQ(Heard(), *w.heard);
        // The title screen does not turn to the tables at once.
        Frames(7900);
        EXPECT_EQ(g.state, TITLE_SCREEN);
    }
}

TEST_F(Controls, OtherKeysMeanNothingWithoutAWait)
{
    menu->SetChoice(2);
    for (SDLKey k : {SDLK_LEFT, SDLK_RIGHT, SDLK_a, SDLK_q, SDLK_f, SDLK_SPACE}) {
        Key(k);
        EXPECT_EQ(Heard(), nullptr) << SDL_GetKeyName(k);
    }
    Release(SDLK_RETURN);
    Frame();
    EXPECT_EQ(menu->GetChoice(), 2);
    EXPECT_FALSE(opt->IsSettingKey());
    EXPECT_EQ(g.state, CONTROL_SCREEN);
    EXPECT_FALSE(g.quit);
    ExpectBindings({DEFAULTS, DEFAULTS + KEY_BINDINGS}, "untouched");
    Quit();
    Frame();
    EXPECT_TRUE(g.quit);
}

TEST_F(Controls, TheSoundEffectsSettingSilencesTheScreen)
{
    // With effects on, these keys would give a swish, a tick and two toings. The first ESCAPE only
    // cancels the wait; the second leaves the screen.
    opt->SetSoundFx(false);
    menu->SetChoice(1);
    Key(SDLK_DOWN);
    EXPECT_EQ(menu->GetChoice(), 2);
    EXPECT_EQ(Heard(), nullptr);
    Key(SDLK_RETURN);
    EXPECT_TRUE(opt->IsSettingKey());
    EXPECT_EQ(Heard(), nullptr);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Heard(), nullptr);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(Heard(), nullptr);
}

TEST_F(Controls, MouseAndJoystick)
{
    const struct {
        const char* name;
        void (*act)();
        int choice;
        bool setting;
    } cases[] = {
        {"mouse down 41", [] { MouseMotion(0, 20); MouseMotion(9, 21); }, 3, false},
        {"mouse down 40", [] { MouseMotion(0, 40); }, 2, false},
        {"mouse up 41", [] { MouseMotion(0, -41); }, 1, false},
        {"click", [] { MouseButton(SDL_BUTTON_MIDDLE); }, 2, true},
        {"button 101", [] { JoyButton(SDL_JOYBUTTONDOWN, 101); }, 3, false},
        {"button 100", [] { JoyButton(SDL_JOYBUTTONDOWN, 100); }, 1, false},
        {"button 1", [] { JoyButton(SDL_JOYBUTTONDOWN, 1); }, 2, true},
        {"button 0, 6 and 102 mean nothing", [] {
             JoyButton(SDL_JOYBUTTONDOWN, 0);
             JoyButton(SDL_JOYBUTTONDOWN, 6);
             JoyButton(SDL_JOYBUTTONDOWN, 102);
             JoyButton(SDL_JOYBUTTONUP, 1);
         }, 2, false},
        // Every off-centre event of the stick moves again.
        {"stick down three times", [] {
             JoyAxis(1, 20000);
             JoyAxis(1, 25000);
             JoyAxis(1, 30000);
         }, 5, false},
        {"stick down, centre, up", [] { JoyAxis(1, 20000); JoyAxis(1, 0); JoyAxis(1, -20000); },
         2, false},
        {"stick at 10000 is centred", [] { JoyAxis(1, 10000); JoyAxis(1, -10000); }, 2, false},
        {"stick sideways", [] { JoyAxis(0, 30000); JoyAxis(0, -30000); }, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The click and button 1 cases leave a binding waiting, which would swallow the next
        // case's input.
        if (opt->IsSettingKey())
            opt->CancelSetKey();
        // Both carry over from frame to frame. The 40 left by the second case would cancel out
        // most of the next one's -41, and no step would come.
        g.joyPrevY = 0;
        g.mouseAccum = 0;
        menu->SetChoice(2);
        c.act();
        Frame();
        EXPECT_EQ(menu->GetChoice(), c.choice);
        EXPECT_EQ(opt->IsSettingKey(), c.setting);
        // Joystick input is turned into pushed keys, which must not lie in the queue until the
        // next frame.
        EXPECT_EQ(Pending(), 0) << "pushed keys are read in the same frame";
        EXPECT_EQ(g.state, CONTROL_SCREEN);
    }
}

TEST_F(Controls, JoystickAndMouseWhileABindingWaits)
{
    // Button 101 pushes DOWN, which becomes the binding; button 1 pushes
    // RETURN and a click is one: both cancel.
    StartSetting(2);
    // Move Left takes DOWN from Move Down, which gets LEFT in return.
    JoyButton(SDL_JOYBUTTONDOWN, 101);
    Frame();
    ExpectBindings({SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_UP, SDLK_SPACE}, "left to DOWN");

    StartSetting(5);
    // Stick up pushes UP, which Rotate CW already holds, so the wait ends with nothing traded.
    JoyAxis(1, -20000);
    Frame();
    ExpectBindings({SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_UP, SDLK_SPACE}, "cw to UP, its own");
    EXPECT_FALSE(opt->IsSettingKey());
    JoyAxis(1, 0);
    Frame();

    StartSetting(6);
    MouseButton();
    Frame();
    EXPECT_FALSE(opt->IsSettingKey());
    StartSetting(6);
    JoyButton(SDL_JOYBUTTONDOWN, 1);
    Frame();
    EXPECT_FALSE(opt->IsSettingKey());
    ExpectBindings({SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_UP, SDLK_SPACE}, "cancelled twice");
}

// Moving the mouse never binds a key: not while a binding waits, and not
// with motion that comes in the same frame as the click that starts the
// wait. The pad, the only keys a handheld may have, still binds.
TEST_F(Controls, TheMouseNeverBindsAndThePadStillDoes)
{
    const struct {
        const char* name;
        bool waitFirst;      // the binding of line 6 waits before the events
        void (*act)();
        bool waits;          // afterwards
        SDLKey ccw;          // the binding of line 6 afterwards
    } cases[] = {
        {"motion down", true, [] { MouseMotion(0, 41); }, true, SDLK_SPACE},
        {"motion up", true, [] { MouseMotion(0, -41); }, true, SDLK_SPACE},
        {"a long way, in steps", true, [] { for (int i = 0; i < 10; i++) MouseMotion(3, 30); },
         true, SDLK_SPACE},
        {"click, then motion", false, [] { MouseButton(); MouseMotion(0, 60); }, true,
         SDLK_SPACE},
        {"motion, click, motion", false, [] {
             MouseMotion(0, 30);
             MouseButton();
             MouseMotion(0, 30);
         }, true, SDLK_SPACE},
        {"motion, then a click cancels", true, [] { MouseMotion(0, 50); MouseButton(); }, false,
         SDLK_SPACE},
        {"pad button 100", true, [] { JoyButton(SDL_JOYBUTTONDOWN, 100); }, false, SDLK_UP},
        {"pad button 101", true, [] { JoyButton(SDL_JOYBUTTONDOWN, 101); }, false, SDLK_DOWN},
        {"stick down", true, [] { JoyAxis(1, 30000); }, false, SDLK_DOWN},
        {"keyboard", true, [] { Press(SDLK_w); }, false, SDLK_w},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opt->DefaultControls();
        g.mouseAccum = 0;
        g.joyPrevY = 0;
        if (c.waitFirst)
            StartSetting(6);
        else
            menu->SetChoice(6);
        c.act();
        Frame();
        EXPECT_EQ(opt->IsSettingKey(), c.waits);
        EXPECT_EQ(menu->GetChoice(), 6) << "the cursor stays on the line";
        EXPECT_EQ(opt->GetKey(4), (int)c.ccw);
        for (int b = 0; b < 4; b++) {
            SDLKey traded = (int)DEFAULTS[b] == (int)c.ccw ? SDLK_SPACE : DEFAULTS[b];
            EXPECT_EQ(opt->GetKey(b), (int)traded) << "binding " << b;
        }
        EXPECT_EQ(Pending(), 0);
        if (opt->IsSettingKey())
            opt->CancelSetKey();
        // Centres the stick again after the case that pushed it down.
        JoyAxis(1, 0);
        Frame();
    }

    // Motion while the binding waited is not kept for later: the next step
    // of the cursor takes a motion of its own.
    opt->DefaultControls();
    g.mouseAccum = 0;
    StartSetting(4);
    // Were these 40 kept, the single unit after the cancel would make 41 and move the cursor.
    MouseMotion(0, 40);
    Frame();
    Key(SDLK_ESCAPE);
    ASSERT_FALSE(opt->IsSettingKey());
    MouseMotion(0, 1);
    Frame();
    EXPECT_EQ(menu->GetChoice(), 4);
    MouseMotion(0, 41);
    Frame();
    EXPECT_EQ(menu->GetChoice(), 5);
    // The cancelling ESCAPE played its own effect, so a swish here belongs to the step.
    EXPECT_TRUE(HeardSwish());
}

TEST_F(Controls, NewBindingsTakeEffectInPlayAtOnce)
{
    StartSetting(2);
    Key(SDLK_a);
    StartSetting(5);
    Key(SDLK_w);
    Key(SDLK_ESCAPE);
    ASSERT_EQ(g.state, TITLE_SCREEN);
    // On the title screen ESCAPE starts the game.
    Press(SDLK_ESCAPE);
    Frame();
    Frame();
    ASSERT_EQ(g.state, PLAY_SCREEN);
    g.bucket->Init(0);
    for (int i = 0; i < 4; i++)
        g.tetrad->MoveDown(g.bucket);   // room to turn in

    const struct {
        const char* name;
        // Button 0 pushes whatever key Move Left is bound to, so it must move the piece through a,
        // not LEFT.
        void (*act)();
        int dx;
    } moves[] = {
        {"a moves left", [] { Press(SDLK_a); }, -1},
        {"the old LEFT does not", [] { Press(SDLK_LEFT); }, 0},
        {"button 0 pushes the new key", [] { JoyButton(SDL_JOYBUTTONDOWN, 0); }, -1},
    };
    for (const auto& m : moves) {
        // Cells are numbered row by row, so the remainder is the column. It stays the same if the
        // piece falls a row meanwhile.
        int col = g.tetrad->block[0] % WELL_COLUMNS;
        m.act();
        Frame();
        JoyButton(SDL_JOYBUTTONUP, 0);
        Frame();
        EXPECT_EQ(g.tetrad->block[0] % WELL_COLUMNS, col + m.dx) << m.name;
    }

    // w turns the piece clockwise, UP no longer does: the bar, turned by
    // hand on a piece of our own, shows where to.
    g.tetrad->Init(6);
    for (int i = 0; i < 4; i++)
        g.tetrad->MoveDown(g.bucket);
    // A second piece is given the same cells as the one in play and turned directly in the same
    // well. Its cells are then the expected result, with no positions written out by hand.
    Tetrad turned;
    turned.Init(6);
    turned.count = g.tetrad->count;
    for (int i = 0; i < TETRAD_MAX_BLOCKS; i++)
        turned.block[i] = g.tetrad->block[i];
    // Without room to turn, the comparison at the end would prove nothing.
    ASSERT_TRUE(turned.Rotate(g.bucket, true));
    // Whole cells are compared from here on, not columns, so the piece must not fall during the
    // next two frames.
    std::vector<int> before(g.tetrad->block, g.tetrad->block + g.tetrad->count);
    Press(SDLK_UP);
    Frame();
    EXPECT_EQ(std::vector<int>(g.tetrad->block, g.tetrad->block + g.tetrad->count), before)
        << "UP is no binding now";
    Press(SDLK_w);
    Frame();
    EXPECT_EQ(std::vector<int>(g.tetrad->block, g.tetrad->block + g.tetrad->count),
              std::vector<int>(turned.block, turned.block + turned.count));
}
