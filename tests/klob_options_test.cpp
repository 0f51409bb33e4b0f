/*
 * Works the option screen of a running shell through keys, stick and mouse, and checks what each
 * menu line does to the settings, the video and audio devices and the game's state. The usual path
 * is to enter a group, pick a line with Choose, let a frame handle it, and read back the option,
 * the menu text and the last sound effect. The active flags of the menus decide which one gets the
 * input, so tests that skip the title screen set them by hand. The graphics menu takes one event a
 * frame and the music and rules menus take all that is pending, which decides how many frames a
 * test runs.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "harness.h"
#include "shell_driver.h"

namespace {

// Reopens of the audio device, as init_audio asks the mixer to fade the
// music back in.
struct FadeIn {
    int loops;
    int ms;
    // Where in the track the music resumes; the audio test compares it with the seconds already
    // played.
    double position;
};
// Global because the mixer hook is a plain function pointer and has no way to carry the fixture
// along.
std::vector<FadeIn> fade_ins;

// Notes the call and passes it on to SDL_mixer, so the music really plays and Mix_PlayingMusic
// keeps its meaning for the tests.
int record_fade_in(Mix_Music* m, int loops, int ms, double position)
{
    fade_ins.push_back({loops, ms, position});
    return Mix_FadeInMusicPos(m, loops, ms, position);
}

// The shell fixture with two recorders added: one for sound effects, one for music fade-ins. opt
// is a borrowed shortcut to g.opt; a test that builds a new shell has to point it there again.
class OptionScreen : public ShellTest {
protected:
    EffectWatch fx;
    Option* opt = nullptr;

    void SetUp() override
    {
        // The shell comes first, since g.opt exists only once it is started. The hook goes in
        // last, so fade-ins from the start-up are not counted.
        ShellTest::SetUp();
        opt = g.opt;
        fx.Open();
        fade_ins.clear();
        mixer_seam::fade_in_music_pos = record_fade_in;
    }

    void TearDown() override
    {
        // The hook is global, so SDL_mixer's own function goes back before the shell is torn down;
        // later tests in the same program then do not record into this list.
        mixer_seam::fade_in_music_pos = Mix_FadeInMusicPos;
        fx.Close();
        ShellTest::TearDown();
    }

    // As the title screen's "Graphics/Sound..." and "Rules/Difficulty...".
    void EnterGraphics() { g.state = OPTION_SCREEN; }
    // The graphics group is the active one by default, so both flags have to change: the rules
    // menu gets the keys only when it is the active one.
    void EnterRules()
    {
        opt->graphicsmenu.SetActive(false);
        opt->rulesmenu.SetActive(true);
        g.state = OPTION_SCREEN;
    }

    // One key press, handled in the next frame.
    void Key(SDLKey sym)
    {
        Press(sym);
        Frame();
    }

    // Puts the cursor on line n of m and presses RETURN.
    void Choose(Menu& m, int n)
    {
        m.SetChoice(n);
        // Cleared just before the key, so fx.Last() afterwards tells what this RETURN played, or
        // nullptr if it was silent.
        fx.Clear();
        Key(SDLK_RETURN);
    }

    // Lines count from 1 like the choices, so the same n serves Choose and Line.
    std::string Line(Menu& m, int n) { return text_line(m.text, n); }

    // The paddles as the settings make them.
    void ExpectPaddlesFromSettings(const char* what)
    {
        // Compares with paddles freshly made from the current settings instead of fixed numbers,
        // so the check holds for each placement and size the tests go through.
        Paddle fresh;
        fresh.Init(opt->GetPadSizeX(), opt->GetPadSizeY());
        EXPECT_EQ(g.paddle->sizex, fresh.sizex) << what;
        EXPECT_EQ(g.paddle->sizey, fresh.sizey) << what;
    }

    // Rows from the bottom of the well that hold a block.
    int JunkRows()
    {
        // Counts upwards from the bottom row and stops at the first empty one. A stray block in
        // cell 0, which the tests put in the top row as a mark, is therefore not taken for junk.
        int rows = 0;
        for (int r = WELL_ROWS - 1; r >= 0; r--) {
            bool any = false;
            for (int c = 0; c < WELL_COLUMNS; c++)
                any = any || g.bucket->cell[r * WELL_COLUMNS + c] != 0;
            if (!any)
                break;
            rows++;
        }
        return rows;
    }

    // Something SetStart is sure to overwrite.
    void MarkRuleText() { strcpy(opt->ruletext, "untouched"); }
    // Tells from the overwritten text that SetStart was called, so it means something only after
    // MarkRuleText.
    bool SetStartRan() { return strcmp(opt->GetRuleText(), "untouched") != 0; }
};

}  // namespace

// ----------------------------------------------------------- graphics group

TEST_F(OptionScreen, GraphicsMenuHandlesOneEventAFrame)
{
    // Three keys wait, but each frame moves the cursor by one line: 2, 3, 4, and the fourth frame
    // finds nothing to do. The log shows that the screen still runs once in that idle frame.
    EnterGraphics();
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    StdoutCapture out;
    for (int expected : {2, 3, 4, 4}) {
        Frame();
        EXPECT_EQ(opt->graphicsmenu.GetChoice(), expected);
    }
    EXPECT_EQ(out.Text(), "OPTION_SCREEN\nOPTION_SCREEN\nOPTION_SCREEN\nOPTION_SCREEN\n");

    // A translated event waits for the next frame as well: the mouse
    // motion's DOWN is handled one frame after the motion.
    MouseMotion(0, 41);
    Frame();
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 4);
    Frame();
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 5);
    EXPECT_EQ(Pending(), 0);
}

// Each change reopens the display, and SDL may hand back another surface for it. g.screen must
// follow SDL_GetVideoSurface(), or the shell would go on drawing into a surface that is no longer
// shown.
TEST_F(OptionScreen, FullScreenAndColourDepthReopenTheScreen)
{
    EnterGraphics();
    ASSERT_TRUE(opt->GetVideoFlags() & SDL_FULLSCREEN);
    Choose(opt->graphicsmenu, 1);
    EXPECT_FALSE(opt->GetVideoFlags() & SDL_FULLSCREEN);
    EXPECT_EQ(Line(opt->graphicsmenu, 1), "Full Screen       = OFF");
    EXPECT_EQ(g.screen, SDL_GetVideoSurface());
    EXPECT_FALSE(g.screen->flags & SDL_FULLSCREEN);
    EXPECT_EQ(fx.Last(), tick);
    Choose(opt->graphicsmenu, 1);
    EXPECT_TRUE(opt->GetVideoFlags() & SDL_FULLSCREEN);
    EXPECT_TRUE(g.screen->flags & SDL_FULLSCREEN);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), 0);
    // Back to a window before the depths are tried, so a reopen that fell back to full screen
    // would be noticed.
    Choose(opt->graphicsmenu, 1);

    // The depth goes round 16, 24, 32 and back to 16; the first step to 24 shows that it started
    // at 16.
    for (int depth : {24, 32, 16, 24}) {
        Choose(opt->graphicsmenu, 2);
        EXPECT_EQ(opt->GetVideoBpp(), depth);
        EXPECT_EQ(Line(opt->graphicsmenu, 2), "Color Depth       = " + std::to_string(depth));
        EXPECT_EQ(g.screen, SDL_GetVideoSurface());
        EXPECT_EQ(g.screen->format->BitsPerPixel, depth);
        EXPECT_EQ(g.screen->w, 320);
        EXPECT_FALSE(opt->GetVideoFlags() & SDL_FULLSCREEN) << "the depth keeps the window";
        EXPECT_EQ(fx.Last(), tick);
    }
    Frame();
    EXPECT_EQ(g.state, OPTION_SCREEN);
}

TEST_F(OptionScreen, AudioBuffersAndFrequencyReopenTheAudio)
{
    EnterGraphics();
    ticks_advance(95700);   // the track has played for 95.7 s
    // The buffer size doubles with each step, and 4096 wraps back to 512.
    const int buffers[] = {512, 1024, 2048, 4096, 512};
    for (int b : buffers) {
        fade_ins.clear();
        Choose(opt->graphicsmenu, 3);
        EXPECT_EQ(opt->GetAudioBuffers(), b);
        EXPECT_EQ(Line(opt->graphicsmenu, 3), "Audio Buffers     = " + std::to_string(b));
        ASSERT_EQ(fade_ins.size(), 1u) << "the device is reopened, the music resumed";
        // The music goes on from where it was instead of starting over. The check is a lower bound
        // because the frames run by Choose add to the time played.
        EXPECT_GE(fade_ins[0].position, 95.0);
        EXPECT_EQ(fx.Last(), tick) << "the effects are back after the reopen";
    }
    for (int f : {44100, 22050, 44100}) {
        fade_ins.clear();
        Choose(opt->graphicsmenu, 4);
        EXPECT_EQ(opt->GetAudioFreq(), f);
        EXPECT_EQ(Line(opt->graphicsmenu, 4), "Audio Frequency   = " + std::to_string(f));
        EXPECT_EQ(fade_ins.size(), 1u);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The frequency is asked from the mixer, as the option alone would not prove that the
        // device was reopened. Mix_QuerySpec returns 0 when no device is open.
        ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
        EXPECT_EQ(freq, f);
        EXPECT_EQ(fx.Last(), tick);
    }
    // Any other frequency goes back to 22050.
    opt->SetAudioFreq(11025);
    Choose(opt->graphicsmenu, 4);
    EXPECT_EQ(opt->GetAudioFreq(), 22050);
}

TEST_F(OptionScreen, SoundEffectsOffIsSilentAndOnTicks)
{
    EnterGraphics();
    ASSERT_TRUE(opt->GetSoundFx());
    // The switch takes effect before its own tick is played or not: turning the effects off is
    // therefore silent, and turning them on below is heard.
    Choose(opt->graphicsmenu, 5);
    EXPECT_FALSE(opt->GetSoundFx());
    EXPECT_EQ(Line(opt->graphicsmenu, 5), "Sound Effects     = OFF");
    EXPECT_EQ(fx.Last(), nullptr) << "switching the effects off is silent";

    // Off, nothing is heard: neither the cursor nor ESC.
    Key(SDLK_UP);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(fx.Last(), nullptr);
    EXPECT_EQ(g.state, TITLE_SCREEN);

    g.state = OPTION_SCREEN;
    Choose(opt->graphicsmenu, 5);
    EXPECT_TRUE(opt->GetSoundFx());
    EXPECT_EQ(Line(opt->graphicsmenu, 5), "Sound Effects     = ON");
    EXPECT_EQ(fx.Last(), tick) << "switching them on ticks";
}

TEST_F(OptionScreen, GraphicsMenuCursorEscAndBack)
{
    EnterGraphics();
    fx.Clear();
    Key(SDLK_UP);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 7) << "wraps to the last line";
    EXPECT_TRUE(fx.Last() == rotate1 || fx.Last() == rotate2);
    // Without this, the check above would also hold if a rotate sound were null and nothing had
    // been played.
    ASSERT_NE(fx.Last(), nullptr);

    // Choice 7: back to the title screen with its idle clock restarted.
    ticks_advance(5000);
    // The 5000 ms passed before make an idle clock that was not restarted differ from the current
    // time. Leaving by this line ticks, while ESC below plays toing; both keep the graphics menu
    // active for the next visit.
    Choose(opt->graphicsmenu, 7);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.screenTimer, get_ticks());
    EXPECT_EQ(fx.Last(), tick);
    EXPECT_TRUE(opt->graphicsmenu.IsActive());

    g.state = OPTION_SCREEN;
    ticks_advance(5000);
    fx.Clear();
    Key(SDLK_ESCAPE);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.screenTimer, get_ticks());
    EXPECT_EQ(fx.Last(), toing);
    EXPECT_TRUE(opt->graphicsmenu.IsActive());

    // Keys without a meaning here change nothing; SDL_QUIT quits.
    g.state = OPTION_SCREEN;
    Key(SDLK_LEFT);
    Key(SDLK_a);
    EXPECT_EQ(g.state, OPTION_SCREEN);
    Quit();
    Frame();
    EXPECT_TRUE(g.quit);
}

// ---------------------------------------------------------------- music menu

TEST_F(OptionScreen, MusicMenuHandlesEverythingPendingInOneFrame)
{
    EnterGraphics();
    Choose(opt->graphicsmenu, 6);
    EXPECT_FALSE(opt->graphicsmenu.IsActive());
    EXPECT_TRUE(opt->musicmenu.IsActive());
    EXPECT_EQ(fx.Last(), tick);
    ASSERT_EQ(opt->musicmenu.GetChoice(), 2) << "on the selected music";
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    Press(SDLK_UP);
    Frame();
    EXPECT_EQ(opt->musicmenu.GetChoice(), 3);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(OptionScreen, MusicChoicesStopStartAndKeepTheTrack)
{
    EnterGraphics();
    ASSERT_EQ(opt->GetMusic(), MUSIC_SHUFFLE);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Mix_PlayingMusic());
    // The pointer and the start time are kept to prove that choosing the same music again neither
    // reloads the track nor restarts it; that it still plays would not be enough.
    Mix_Music* playing = music;
    Uint32 startedAt = g.musicStart;

    // The music already chosen: the menu closes, the track goes on.
    Choose(opt->graphicsmenu, 6);
    Choose(opt->musicmenu, 2);
    EXPECT_EQ(fx.Last(), tick);
    EXPECT_FALSE(opt->musicmenu.IsActive());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
    EXPECT_EQ(music, playing);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(g.musicStart, startedAt);

    // No music stops the track.
    Choose(opt->graphicsmenu, 6);
    Choose(opt->musicmenu, 1);
    EXPECT_EQ(opt->GetMusic(), MUSIC_NONE);
    EXPECT_EQ(opt->musicmenu.GetState(1), MENU_MARKED);
    EXPECT_EQ(music, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());

    // A track afterwards is loaded and started.
    ticks_advance(3000);
    Choose(opt->graphicsmenu, 6);
    Choose(opt->musicmenu, 5);
    EXPECT_EQ(opt->GetMusic(), 4);
    EXPECT_EQ(opt->musicmenu.GetState(5), MENU_MARKED);
    EXPECT_NE(music, nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(g.musicStart, get_ticks());
    EXPECT_FALSE(opt->musicmenu.IsActive());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
}

TEST_F(OptionScreen, MissingTrackFilePrintsItsName)
{
    EnterGraphics();
    use_own_media_dir();   // the images are loaded; the tracks are gone now
    Choose(opt->graphicsmenu, 6);
    StdoutCapture out;
    Choose(opt->musicmenu, 7);
    const char* file = opt->GetMusicFile();
    ASSERT_NE(file, nullptr);
    EXPECT_NE(out.Text().find(std::string("Loading music file ") + file + " failed.\n"),
              std::string::npos)
        << out.Text();
    // The choice is kept although the file could not be loaded; just the playing stops, and the
    // menu closes as after a successful choice.
    EXPECT_EQ(opt->GetMusic(), 6);
    EXPECT_EQ(music, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());

    // No music prints nothing.
    Choose(opt->graphicsmenu, 6);
    StdoutCapture none;
    Choose(opt->musicmenu, 1);
    EXPECT_EQ(none.Text().find("Loading music file"), std::string::npos);
}

// The cursor is moved two lines away first, so ESC is seen not to select the line it stands on.
// This ESC plays tick, not the toing that is heard when the option screen is left, and it runs
// SetStart on its way back to the graphics menu.
TEST_F(OptionScreen, MusicMenuEscapeRestartsTheRulesAndKeepsTheMusic)
{
    EnterGraphics();
    Mix_Music* playing = music;
    Choose(opt->graphicsmenu, 6);
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    MarkRuleText();
    fx.Clear();
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(SetStartRan());
    EXPECT_EQ(fx.Last(), tick);
    EXPECT_EQ(opt->GetMusic(), MUSIC_SHUFFLE);
    EXPECT_EQ(music, playing);
    EXPECT_FALSE(opt->musicmenu.IsActive());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
    EXPECT_EQ(g.state, OPTION_SCREEN);
}

TEST_F(OptionScreen, MusicMenuJoystickButtons)
{
    EnterGraphics();
    Choose(opt->graphicsmenu, 6);
    // Button 6 is ESC.
    MarkRuleText();
    JoyButton(SDL_JOYBUTTONDOWN, 6);
    Frame();
    EXPECT_TRUE(SetStartRan());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
    EXPECT_EQ(opt->GetMusic(), MUSIC_SHUFFLE);

    // Any other button is RETURN, the stick moves the cursor.
    const int buttons[] = {0, 1, 3, 100};
    for (int b : buttons) {
        opt->graphicsmenu.SetActive(false);
        opt->musicmenu.SetActive(true);
        opt->musicmenu.SetChoice(1);
        JoyButton(SDL_JOYBUTTONDOWN, b);
        Frame();
        EXPECT_EQ(opt->GetMusic(), MUSIC_NONE) << "button " << b;
        EXPECT_TRUE(opt->graphicsmenu.IsActive()) << "button " << b;
        opt->SetMusic(MUSIC_SHUFFLE);
    }
    opt->graphicsmenu.SetActive(false);
    opt->musicmenu.SetActive(true);
    opt->musicmenu.SetChoice(2);
    JoyAxis(1, 20000);
    JoyAxis(1, 0);
    JoyAxis(1, 20000);
    JoyAxis(0, 20000);   // LEFT and RIGHT mean nothing here
    JoyButton(SDL_JOYBUTTONUP, 1);
    Frame();
    EXPECT_EQ(opt->musicmenu.GetChoice(), 4);
    EXPECT_TRUE(opt->musicmenu.IsActive());
}

TEST_F(OptionScreen, GraphicsMenuJoystickAndMouse)
{
    EnterGraphics();
    // Each translated key is one more event, handled a frame later.
    JoyAxis(1, 30000);
    // Two frames for one step: the first turns the stick event into a key at the end of the queue,
    // the second handles that key.
    Frames(2 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 2);
    JoyAxis(1, 0);        // lets go of DOWN: a key-up, ignored
    JoyAxis(0, -30000);   // LEFT, ignored
    // Two stick events and the two keys made from them are four events at one a frame, so five
    // frames are enough to empty the queue.
    Frames(5 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 2);
    // The direction is remembered even though LEFT does nothing in this menu, because menu_axis
    // works from it at the next event.
    EXPECT_EQ(g.joyPrevX, -1);
    JoyButton(SDL_JOYBUTTONDOWN, 101);
    Frames(2 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 3);
    JoyButton(SDL_JOYBUTTONDOWN, 100);
    Frames(2 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 2);
    JoyButton(SDL_JOYBUTTONDOWN, 7);   // not a menu button
    Frames(2 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 2);

    // Button 1 and a mouse click are RETURN: the depth goes up twice.
    JoyButton(SDL_JOYBUTTONDOWN, 1);
    Frames(2 * 16);
    EXPECT_EQ(opt->GetVideoBpp(), 24);
    MouseButton(SDL_BUTTON_RIGHT);
    Frames(2 * 16);
    EXPECT_EQ(opt->GetVideoBpp(), 32);
    // 50 pixels are one step of 41 and the rest is dropped, so the cursor goes up one line, from 2
    // to 1.
    MouseMotion(0, -50);
    Frames(2 * 16);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 1);
}

// --------------------------------------------------------------- rules group

TEST_F(OptionScreen, LevelChangeStartsTheFieldOver)
{
    // The levels follow in the order 2, 3, 4, 0, 1 from the starting level 1, so the list covers
    // the full circle, with the wrap from Custom to Easy.
    EnterRules();
    const struct {
        int level;
        Uint32 fallDelay;
        float ballSpeed;
        int junkRows;
        const char* line;
    } steps[] = {
        {2, 500, 96.0f, 4, "Difficulty Level        = Hard"},
        {3, 500, 96.0f, 6, "Difficulty Level        = Insane"},
        {4, 1000, 64.0f, 0, "Difficulty Level        = Custom"},
        {0, 1500, 48.0f, 0, "Difficulty Level        = Easy"},
        {1, 1000, 64.0f, 2, "Difficulty Level        = Normal"},
    };
    for (const auto& s : steps) {
        // All the values are spoiled before each step, because neighbouring levels can share them:
        // Hard and Insane both have a delay of 500 and a ball speed of 96, and a change that did
        // nothing would pass unseen.
        g.fallDelay = 1;
        g.ball->startspeed = -1.0f;
        g.paddle->sizex = g.paddle->sizey = 99;
        g.bucket->cell[0] = 5;
        Choose(opt->rulesmenu, 1);
        EXPECT_EQ(opt->GetLevel(), s.level);
        EXPECT_EQ(Line(opt->rulesmenu, 1), s.line);
        EXPECT_EQ(g.fallDelay, s.fallDelay) << s.line;
        EXPECT_EQ(g.ball->startspeed, s.ballSpeed) << s.line;
        EXPECT_EQ(g.ball->speed, s.ballSpeed) << s.line;
        EXPECT_EQ(g.bucket->cell[0], 0) << s.line;
        EXPECT_EQ(JunkRows(), s.junkRows) << s.line;
        ExpectPaddlesFromSettings(s.line);
        EXPECT_EQ(fx.Last(), tick);
        EXPECT_TRUE(opt->rulesmenu.IsActive());
        EXPECT_EQ(g.state, OPTION_SCREEN);
    }
}

// Custom gives the game its default settings, but the graphics menu keeps
// showing the display and the audio device as they are open: a window at 32
// bits stays one, and so does the next start.
TEST_F(OptionScreen, CustomLeavesTheDisplayAndTheAudioAsTheyAreOpen)
{
    // The fixture's shell was started with other settings, so a second one is started with a
    // configuration of its own. The effect watch is closed before the old shell goes and opened
    // again on the new one, and opt has to follow because the old options are gone.
    fx.Close();
    ShellTest::TearDown();
    g = GameShell();
    StartShell("fullscreen = 0\nlevel = 3\nvideobpp = 32\naudiobuffers = 512\n"
               "audiofreq = 44100\n");
    opt = g.opt;
    fx.Open();
    ASSERT_EQ(g.screen->format->BitsPerPixel, 32);
    EnterRules();
    // The configuration starts at level 3, so one step leads to Custom.
    Choose(opt->rulesmenu, 1);
    ASSERT_EQ(opt->GetLevel(), 4);
    EXPECT_EQ(opt->GetSpeed(), 1) << "the game's own settings are the defaults";
    EXPECT_EQ(opt->GetJunk(), 0);
    EXPECT_EQ(Line(opt->graphicsmenu, 1), "Full Screen       = OFF");
    EXPECT_EQ(Line(opt->graphicsmenu, 2), "Color Depth       = 32");
    EXPECT_EQ(Line(opt->graphicsmenu, 3), "Audio Buffers     = 512");
    EXPECT_EQ(Line(opt->graphicsmenu, 4), "Audio Frequency   = 44100");
    EXPECT_FALSE(g.screen->flags & SDL_FULLSCREEN);

    opt->rulesmenu.SetActive(false);
    opt->graphicsmenu.SetActive(true);
    // The depth steps on from the 32 that is really open and wraps to 16. Had Custom reset the
    // depth along with the game settings, the step would start from the default and end elsewhere.
    Choose(opt->graphicsmenu, 2);
    EXPECT_EQ(opt->GetVideoBpp(), 16);
    EXPECT_FALSE(g.screen->flags & SDL_FULLSCREEN) << "the next depth keeps the window";

    Mix_HaltMusic();
    // The configuration is written at shutdown, so the test shuts the shell down itself to read
    // the file. started is cleared because the shell is then gone.
    shell_shutdown(g);
    started = false;
    std::string saved = read_file("klob-config");
    // The leading newline ties the match to the start of a line, so a longer name with the same
    // ending would not do.
    EXPECT_NE(saved.find("\nfullscreen = 0\n"), std::string::npos);
    EXPECT_NE(saved.find("\naudiobuffers = 512\n"), std::string::npos);
}

TEST_F(OptionScreen, SpeedChangeLeavesTheFallDelay)
{
    EnterRules();
    opt->SetLevel(4);
    g.fallDelay = 1000;
    // The running delay stays at 1000 while the option goes round, so a new speed is not felt
    // until something reads it again. The level change at the end does: Easy brings 1500, although
    // the speed was left at Fast.
    for (int speed : {2, 0, 1, 2}) {
        Choose(opt->rulesmenu, 8);
        EXPECT_EQ(opt->GetSpeed(), speed);
        EXPECT_EQ(g.fallDelay, 1000u);
    }
    EXPECT_EQ(Line(opt->rulesmenu, 8), "Speed                   = Fast");
    // The next level change (Custom to Easy) reads it again.
    Choose(opt->rulesmenu, 1);
    EXPECT_EQ(g.fallDelay, 1500u);
}

TEST_F(OptionScreen, PaddleChoicesCycleAndMakeNewPaddles)
{
    EnterRules();
    opt->SetLevel(4);
    for (int placement : {1, 2, 0, 1}) {
        // 99 is not a size from the settings, so paddles that were not made anew fail the
        // comparison.
        g.paddle->sizex = g.paddle->sizey = 99;
        Choose(opt->rulesmenu, 2);
        EXPECT_EQ(opt->GetPadPlacement(), placement);
        ExpectPaddlesFromSettings("placement");
    }
    EXPECT_EQ(g.paddle->sizex, 5) << "Sides";
    // A value out of range, as a damaged configuration might hold, leads back to 0 instead of
    // counting on to 8.
    opt->SetPadPlacement(7);
    Choose(opt->rulesmenu, 2);
    EXPECT_EQ(opt->GetPadPlacement(), 0);

    for (int size : {2, 3, 4, 5, 0, 1}) {
        g.paddle->sizex = g.paddle->sizey = 99;
        Choose(opt->rulesmenu, 3);
        EXPECT_EQ(opt->GetPadSize(), size);
        ExpectPaddlesFromSettings("size");
    }
    // The same from below: -3 gives 0, not -2.
    opt->SetPadSize(-3);
    Choose(opt->rulesmenu, 3);
    EXPECT_EQ(opt->GetPadSize(), 0);
}

TEST_F(OptionScreen, RuleFrequencyJunkAndTogglesCycle)
{
    EnterRules();
    opt->SetLevel(4);
    ASSERT_EQ(opt->GetRuleFrequency(), 1);
    // Eight settings, starting from 1, with 7 wrapping to 0.
    for (int f : {2, 3, 4, 5, 6, 7, 0, 1}) {
        Choose(opt->rulesmenu, 7);
        EXPECT_EQ(opt->GetRuleFrequency(), f);
    }
    // Here a value out of range leads to 1, shown as 0:30, and not to 0 as with the paddles.
    opt->SetRuleFrequency(9);
    Choose(opt->rulesmenu, 7);
    EXPECT_EQ(opt->GetRuleFrequency(), 1);
    EXPECT_EQ(Line(opt->rulesmenu, 7), "New Rules Every         = 0:30");

    for (int junk : {2, 4, 6, 0}) {
        // The block in the top corner has to vanish, which proves that the whole well was set up
        // again and not just given more rows at the bottom.
        g.bucket->cell[0] = 5;
        Choose(opt->rulesmenu, 9);
        EXPECT_EQ(opt->GetJunk(), junk);
        EXPECT_EQ(JunkRows(), junk) << "the well is set up again";
        EXPECT_EQ(g.bucket->cell[0], 0);
    }

    const struct {
        int line;
        bool (*get)(Option*);
    } toggles[] = {
        {4, [](Option* o) { return o->GetTetSpeedUp(); }},
        {5, [](Option* o) { return o->GetBallSpeedsUp(); }},
        {6, [](Option* o) { return o->GetRandomRule(); }}};
    // Each line is chosen twice: the first RETURN flips the option, whatever it was, and the
    // second brings it back, so the start values need not be known.
    for (const auto& t : toggles) {
        bool before = t.get(opt);
        Choose(opt->rulesmenu, t.line);
        EXPECT_EQ(t.get(opt), !before) << "line " << t.line;
        Choose(opt->rulesmenu, t.line);
        EXPECT_EQ(t.get(opt), before) << "line " << t.line;
        EXPECT_EQ(fx.Last(), tick);
    }
    EXPECT_EQ(g.state, OPTION_SCREEN);
}

TEST_F(OptionScreen, RulesMenuOpensTheReactionMenusAndLeaves)
{
    EnterRules();
    Choose(opt->rulesmenu, 10);
    EXPECT_FALSE(opt->rulesmenu.IsActive());
    EXPECT_TRUE(opt->balltetradmenu.IsActive());
    EXPECT_EQ(fx.Last(), tick);
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(opt->rulesmenu.IsActive());
    EXPECT_FALSE(opt->balltetradmenu.IsActive());

    Choose(opt->rulesmenu, 11);
    EXPECT_FALSE(opt->rulesmenu.IsActive());
    EXPECT_TRUE(opt->ballstackmenu.IsActive());
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(opt->rulesmenu.IsActive());

    // Back to the main menu, and ESC: the title screen, with the graphics
    // group ready for "Graphics/Sound...".
    ticks_advance(4000);
    // Switched off by hand so that leaving the rules menu is seen to switch the main menu on
    // again; otherwise the title screen would have no active menu to take the keys.
    g.mainMenu->SetActive(false);
    Choose(opt->rulesmenu, 12);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.screenTimer, get_ticks());
    EXPECT_FALSE(opt->rulesmenu.IsActive());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
    EXPECT_TRUE(g.mainMenu->IsActive());
    EXPECT_EQ(fx.Last(), tick);

    EnterRules();
    ticks_advance(4000);
    fx.Clear();
    Key(SDLK_ESCAPE);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_EQ(g.screenTimer, get_ticks());
    EXPECT_FALSE(opt->rulesmenu.IsActive());
    EXPECT_TRUE(opt->graphicsmenu.IsActive());
    EXPECT_EQ(fx.Last(), toing);
}

TEST_F(OptionScreen, RulesMenuTakesAllPendingEventsAndSkipsLockedLines)
{
    EnterRules();
    opt->SetLevel(1);
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    Frame();
    EXPECT_EQ(opt->rulesmenu.GetChoice(), 11) << "lines 2 to 9 are locked";

    // The stick, the buttons and the mouse, all in one frame.
    opt->rulesmenu.SetChoice(1);
    JoyAxis(1, 20000);
    JoyAxis(1, 0);
    JoyButton(SDL_JOYBUTTONDOWN, 101);
    JoyButton(SDL_JOYBUTTONDOWN, 100);
    JoyButton(SDL_JOYBUTTONDOWN, 101);
    Frame();
    EXPECT_EQ(opt->rulesmenu.GetChoice(), 11);
    // UP goes from 11 to 10 and the click then picks that line; the order in the queue matters, as
    // a click handled first would have opened the other reaction menu.
    MouseMotion(3, -41);
    MouseButton();
    Frame();
    EXPECT_TRUE(opt->balltetradmenu.IsActive()) << "the click picked line 10";
}

// ----------------------------------------------------------- reaction menus

TEST_F(OptionScreen, ReactionLinesSwitchTheirRules)
{
    EnterRules();
    opt->SetLevel(4);
    // One entry per menu line, in the order of the lines. The first line of each menu, No
    // Reaction, stands for two codes that are switched together.
    const struct {
        Menu Option::*menu;
        int rulesLine;
        std::vector<std::vector<int>> codes;   // per line
    } menus[] = {
        {&Option::ballstackmenu, 11,
         {{1024, 4096}, {4098}, {4097}, {1028}, {1027}, {1025}, {1026}}},
        {&Option::balltetradmenu, 10,
         {{2048, 8192}, {8194}, {8193}, {2053}, {2054}, {2051}, {2052}, {2049}, {2050}}},
    };
    for (const auto& m : menus) {
        Menu& menu = opt->*m.menu;
        Choose(opt->rulesmenu, m.rulesLine);
        ASSERT_TRUE(menu.IsActive());
        for (size_t i = 0; i < m.codes.size(); i++) {
            int line = (int)i + 1;
            // The state before is remembered for each code, so the test does not depend on which
            // reactions are allowed by default.
            std::vector<bool> before;
            for (int code : m.codes[i])
                before.push_back(opt->IsAllowed(code));
            Choose(menu, line);
            for (size_t k = 0; k < m.codes[i].size(); k++)
                EXPECT_EQ(opt->IsAllowed(m.codes[i][k]), !before[k]) << "code " << m.codes[i][k];
            EXPECT_EQ(fx.Last(), tick);
            std::string text = Line(menu, line);
            // Compared from the equals sign on, so the names and their padding do not matter. A
            // line without one would make substr throw and fail the test.
            EXPECT_EQ(text.substr(text.find('=')), before[0] ? "= OFF" : "= ON") << text;
            Choose(menu, line);
            for (size_t k = 0; k < m.codes[i].size(); k++)
                EXPECT_EQ(opt->IsAllowed(m.codes[i][k]), (bool)before[k]) << "code " << m.codes[i][k];
            EXPECT_TRUE(menu.IsActive());
        }
        // The last line leads back and draws the current rules again.
        MarkRuleText();
        // The way back is the line after the last reaction: 8 in the ball and stack menu with its
        // 7 reactions, 10 in the ball and tetrad menu with its 9.
        Choose(menu, (int)m.codes.size() + 1);
        EXPECT_TRUE(SetStartRan());
        EXPECT_EQ(fx.Last(), tick);
        EXPECT_FALSE(menu.IsActive());
        EXPECT_TRUE(opt->rulesmenu.IsActive());
        EXPECT_EQ(g.state, OPTION_SCREEN);
    }
}

// The line shows one state for two codes, so it must not simply flip each: starting from one
// allowed and one denied, that would just swap them and they would never agree again.
TEST_F(OptionScreen, NoReactionSwitchesBothCodesTogether)
{
    EnterRules();
    opt->SetLevel(4);
    const struct {
        Menu Option::*menu;
        int rulesLine, ball, other;
    } pairs[] = {
        {&Option::ballstackmenu, 11, 1024, 4096},
        {&Option::balltetradmenu, 10, 2048, 8192},
    };
    for (const auto& p : pairs) {
        Menu& menu = opt->*p.menu;
        Choose(opt->rulesmenu, p.rulesLine);
        // Only one of the two allowed, either one: both are denied.
        for (bool ballAllowed : {true, false}) {
            // Both mixed states are tried, since code that looked at only one of the pair would
            // get one of them right by chance.
            opt->AllowRule(ballAllowed ? p.ball : p.other);
            opt->DenyRule(ballAllowed ? p.other : p.ball);
            Choose(menu, 1);
            EXPECT_FALSE(opt->IsAllowed(p.ball)) << p.ball;
            EXPECT_FALSE(opt->IsAllowed(p.other)) << p.other;
            EXPECT_EQ(Line(menu, 1), "No Reaction      = OFF");
        }
        // Both denied: both allowed.
        Choose(menu, 1);
        EXPECT_TRUE(opt->IsAllowed(p.ball));
        EXPECT_TRUE(opt->IsAllowed(p.other));
        EXPECT_EQ(Line(menu, 1), "No Reaction      = ON");

        MarkRuleText();
        fx.Clear();
        menu.SetChoice(2);
        Key(SDLK_ESCAPE);
        EXPECT_TRUE(SetStartRan()) << "ESC leaves like the last line";
        EXPECT_EQ(fx.Last(), tick);
        EXPECT_TRUE(opt->IsAllowed(p.ball) && opt->IsAllowed(p.other)) << "ESC switches nothing";
        EXPECT_FALSE(menu.IsActive());
        EXPECT_TRUE(opt->rulesmenu.IsActive());
    }
}

TEST_F(OptionScreen, LockedReactionMenusOnlyLeadBack)
{
    EnterRules();
    opt->SetLevel(0);
    Choose(opt->rulesmenu, 11);
    EXPECT_EQ(opt->ballstackmenu.GetChoice(), 8);
    Key(SDLK_UP);
    EXPECT_EQ(opt->ballstackmenu.GetChoice(), 8) << "every reaction line is locked";
    // One frame is enough for the button and the RETURN made from it, because this menu also
    // empties the queue.
    JoyButton(SDL_JOYBUTTONDOWN, 1);
    Frame();
    EXPECT_TRUE(opt->rulesmenu.IsActive());
    EXPECT_FALSE(opt->ballstackmenu.IsActive());
}

// ------------------------------------------------------------------- groups

TEST_F(OptionScreen, GroupsAreChosenOnTheTitleScreen)
{
    // "Rules/Difficulty..." shows the rules group.
    opt->SetLevel(1);
    g.mainMenu->SetChoice(2);
    Key(SDLK_RETURN);
    ASSERT_EQ(g.state, OPTION_SCREEN);
    EXPECT_TRUE(opt->rulesmenu.IsActive());
    EXPECT_FALSE(opt->graphicsmenu.IsActive());
    Press(SDLK_DOWN);
    Frame();
    EXPECT_EQ(opt->rulesmenu.GetChoice(), 10);

    // ESC there, then "Graphics/Sound...": the graphics group.
    Key(SDLK_ESCAPE);
    ASSERT_EQ(g.state, TITLE_SCREEN);
    g.mainMenu->SetChoice(6);
    Key(SDLK_RETURN);
    ASSERT_EQ(g.state, OPTION_SCREEN);
    // The rules cursor is noted first: a DOWN that went to the hidden group would move it, even if
    // the graphics menu looked right.
    int rulesChoice = opt->rulesmenu.GetChoice();
    Key(SDLK_DOWN);
    EXPECT_EQ(opt->graphicsmenu.GetChoice(), 2);
    EXPECT_EQ(opt->rulesmenu.GetChoice(), rulesChoice);

    // And from the Music menu back through ESC twice to the title.
    Choose(opt->graphicsmenu, 6);
    // The first ESC closes the music menu and the second leaves the option screen.
    Key(SDLK_ESCAPE);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(g.state, TITLE_SCREEN);
}

TEST_F(OptionScreen, EachGroupDrawsItsMenusOverTheBackground)
{
    const struct {
        const char* name;
        Menu Option::*base;
        Menu Option::*over;   // the active menu drawn over base, if any
    } groups[] = {
        {"graphics", &Option::graphicsmenu, nullptr},
        {"music over graphics", &Option::graphicsmenu, &Option::musicmenu},
        {"rules", &Option::rulesmenu, nullptr},
        {"ball+stack over rules", &Option::rulesmenu, &Option::ballstackmenu},
        {"ball+tetrad over rules", &Option::rulesmenu, &Option::balltetradmenu},
    };
    Menu Option::*all[] = {&Option::graphicsmenu, &Option::rulesmenu, &Option::ballstackmenu,
                           &Option::balltetradmenu, &Option::musicmenu};
    g.state = OPTION_SCREEN;
    for (const auto& c : groups) {
        // With all the flags cleared, one active menu decides the whole picture. When a menu is
        // drawn over another, the one below must still appear although its own flag is off.
        for (Menu Option::*m : all)
            (opt->*m).SetActive(false);
        (opt->*(c.over ? c.over : c.base)).SetActive(true);
        SDL_FillRect(g.screen, nullptr, 0);
        Frame();
        // The same picture drawn by hand at the same tick.
        SDL_Surface* ref = SDL_ConvertSurface(g.screen, g.screen->format, SDL_SWSURFACE);
        ASSERT_NE(ref, nullptr);
        SDL_FillRect(ref, nullptr, 0);
        draw_bg(false, ref, opt);
        (opt->*c.base).Draw(ref);
        if (c.over)
            (opt->*c.over).Draw(ref);
        // The differing pixels are counted and checked once; a check for each of the 320 x 240
        // pixels could print 76800 failures.
        int differ = 0;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                differ += pixel_rgb(ref, x, y) != pixel_rgb(g.screen, x, y);
        SDL_FreeSurface(ref);
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_EQ(g.state, OPTION_SCREEN);
    }
}

// ------------------------------------------------------- during a paused game

TEST_F(OptionScreen, APausedGameWaitsWhileTheGraphicsGroupAndControlsAreUsed)
{
    // Starts a game, plays for about three seconds and pauses it, so the clock has a value that a
    // restarted game could not have.
    Press(SDLK_ESCAPE);
    Frame();
    Frames(3000);
    ASSERT_EQ(g.state, PLAY_SCREEN);
    Press(SDLK_ESCAPE);
    Frame();
    ASSERT_EQ(g.state, TITLE_SCREEN);
    ASSERT_TRUE(g.inGame);
    Uint32 elapsed = g.pausedElapsed;
    int score = g.score;

    // "Graphics/Sound...": the effects off, a look at the music, back.
    g.mainMenu->SetChoice(6);
    Key(SDLK_RETURN);
    ASSERT_EQ(g.state, OPTION_SCREEN);
    ASSERT_TRUE(opt->graphicsmenu.IsActive());
    Choose(opt->graphicsmenu, 5);
    Choose(opt->graphicsmenu, 6);
    Key(SDLK_ESCAPE);
    // Four seconds spent in the menus; they would appear in the game's clock if the pause did not
    // hold it.
    Frames(4000);
    Key(SDLK_ESCAPE);
    ASSERT_EQ(g.state, TITLE_SCREEN);

    // "Controls...": a new key for moving left, back.
    g.mainMenu->SetChoice(3);
    Key(SDLK_RETURN);
    ASSERT_EQ(g.state, CONTROL_SCREEN);
    opt->controlsmenu.SetChoice(2);
    Key(SDLK_RETURN);
    Key(SDLK_j);
    Key(SDLK_ESCAPE);
    ASSERT_EQ(g.state, TITLE_SCREEN);

    EXPECT_TRUE(g.inGame);
    EXPECT_EQ(text_line(g.mainMenu->text, 1), "Resume Game");
    EXPECT_EQ(text_line(g.mainMenu->text, 2), "End Current Game");
    EXPECT_EQ(g.pausedElapsed, elapsed);
    g.mainMenu->SetChoice(1);
    Key(SDLK_RETURN);
    ASSERT_EQ(g.state, PLAY_SCREEN);
    // Resuming moves gameStart forward so that the time played equals what it was at the pause,
    // and the time in the menus is not counted.
    EXPECT_EQ(get_ticks() - g.gameStart, elapsed) << "the same game on the same clock";
    EXPECT_EQ(g.score, score);
    EXPECT_FALSE(opt->GetSoundFx());
    EXPECT_EQ(opt->GetKey(0), (int)SDLK_j);
}
