// The settings reach klob-config when the player goes back to the title
// screen from the option or control screen (a handheld may kill the game
// at any moment after), once, only when the file does not hold them yet,
// and never while a replay runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "harness.h"
#include "klob/player.h"
#include "klob/recfile.h"
#include "klob/record.h"
#include "shell_driver.h"

namespace {

class Saving : public ShellTest {
public:
    using ShellTest::g;

    // A fresh run whose klob-config already holds its settings.
    void FreshRun()
    {
        TearDown();
        g = GameShell();
        StartShell("fullscreen = 0\n");
        ASSERT_TRUE(g.opt->WriteConfig());
        ASSERT_EQ(File(), Current());
    }

    // The title menu's choice n.
    void FromTitle(int n)
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        g.mainMenu->SetChoice(n);
        Key(SDLK_RETURN);
    }

    void Key(SDLKey sym)
    {
        Press(sym);
        Frame();
    }

    void Choose(Menu& m, int n)
    {
        m.SetChoice(n);
        Key(SDLK_RETURN);
    }

    // RETURN on line n of the Controls menu, then key.
    void Bind(int line, SDLKey key)
    {
        Choose(g.opt->controlsmenu, line);
        Key(key);
    }

    // Up to Custom, where every line of the rules group can be reached.
    void Custom()
    {
        while (g.opt->GetLevel() != 4)
            Choose(g.opt->rulesmenu, 1);
    }

    // In Custom, line n of the reaction menu that line opens on the Rules
    // menu.
    void Reaction(int opens, Menu& menu, int n)
    {
        Custom();
        Choose(g.opt->rulesmenu, opens);
        Choose(menu, n);
    }

    std::string File() { return read_file("klob-config"); }

    // What the file holds when it holds the settings in effect.
    std::string Current()
    {
        char text[CONFIG_TEXT_MAX];
        int n = config_text(*g.opt, text, sizeof(text));
        return n < 0 ? "<too long>" : std::string(text, (size_t)n);
    }

    static ino_t Inode()
    {
        struct stat st;
        return stat("klob-config", &st) == 0 ? st.st_ino : 0;
    }
};

struct Visit {
    const char* name;
    int titleChoice;              // the screen it opens
    void (*change)(Saving& t);    // the changes, on that screen
    void (*leave)(Saving& t);     // back to the title screen
    const char* line;             // one line the file then holds
};

void escape(Saving& t)
{
    t.Key(SDLK_ESCAPE);
}

// Out of a reaction menu and the rules menu.
void escape_twice(Saving& t)
{
    t.Key(SDLK_ESCAPE);
    t.Key(SDLK_ESCAPE);
}

const Visit VISITS[] = {
    {"sound effects", 6, [](Saving& t) { t.Choose(t.g.opt->graphicsmenu, 5); }, escape,
     "soundfx = 0"},
    {"full screen, left by the last line", 6, [](Saving& t) { t.Choose(t.g.opt->graphicsmenu, 1); },
     [](Saving& t) { t.Choose(t.g.opt->graphicsmenu, 7); }, "fullscreen = 1"},
    {"audio frequency", 6, [](Saving& t) { t.Choose(t.g.opt->graphicsmenu, 4); }, escape,
     "audiofreq = 44100"},
    {"music, on its own menu", 6,
     [](Saving& t) {
         t.Choose(t.g.opt->graphicsmenu, 6);
         ASSERT_TRUE(t.g.opt->musicmenu.IsActive());
         t.Choose(t.g.opt->musicmenu, 1);
         ASSERT_FALSE(t.g.opt->musicmenu.IsActive());
     },
     escape, "music = 0"},
    {"difficulty", 2, [](Saving& t) { t.Choose(t.g.opt->rulesmenu, 1); }, escape, "level = 2"},
    {"paddles, left by the last line", 2,
     [](Saving& t) {
         t.Custom();
         t.Choose(t.g.opt->rulesmenu, 2);
         t.Choose(t.g.opt->rulesmenu, 7);
     },
     [](Saving& t) { t.Choose(t.g.opt->rulesmenu, 12); }, "padplacement = 1"},
    {"a ball and stack reaction", 2, [](Saving& t) { t.Reaction(11, t.g.opt->ballstackmenu, 5); },
     escape_twice, "ballkillsstack = 1"},
    {"a ball and tetrad reaction", 2,
     [](Saving& t) { t.Reaction(10, t.g.opt->balltetradmenu, 9); }, escape_twice,
     "ballrotatestetrad = 0"},
    {"a key binding", 3, [](Saving& t) { t.Bind(2, SDLK_a); }, escape, "keytetleft = 97"},
    {"defaults after a binding, left by the last line", 3,
     [](Saving& t) {
         t.Bind(6, SDLK_x);
         t.Choose(t.g.opt->controlsmenu, 1);
         t.Bind(5, SDLK_w);
     },
     [](Saving& t) { t.Choose(t.g.opt->controlsmenu, 8); }, "keytetcw = 119"},
};

}  // namespace

TEST_F(Saving, LeavingForTheTitleSavesWhatWasChangedThere)
{
    for (const Visit& v : VISITS) {
        SCOPED_TRACE(v.name);
        FreshRun();
        std::string before = File();
        FromTitle(v.titleChoice);
        ASSERT_NE(g.state, TITLE_SCREEN);
        v.change(*this);
        ASSERT_NE(Current(), before) << "the visit changed something";
        EXPECT_EQ(File(), before) << "nothing is written while the screen is in use";

        StdoutCapture out;
        v.leave(*this);
        ASSERT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(File(), Current()) << "the file holds every setting in effect";
        std::vector<std::string> lines = split_lines(File());
        EXPECT_NE(std::find(lines.begin(), lines.end(), v.line), lines.end()) << v.line;
        EXPECT_EQ(out.Text().find("could not"), std::string::npos) << out.Text();

        // The next run starts with them, as after a kill here.
        std::string saved = File();
        TearDown();
        g = GameShell();
        StartShell();
        EXPECT_EQ(Current(), saved);
    }
}

// A visit that changes nothing, or changes a setting and back, leaves the
// file as it is: not a byte, and no new file renamed over it.
TEST_F(Saving, AVisitThatChangesNothingWritesNothing)
{
    const Visit unchanged[] = {
        {"graphics, cursor only", 6, [](Saving& t) { t.Key(SDLK_DOWN); t.Key(SDLK_DOWN); }, escape,
         ""},
        {"sound effects off and on", 6,
         [](Saving& t) {
             t.Choose(t.g.opt->graphicsmenu, 5);
             t.Choose(t.g.opt->graphicsmenu, 5);
         },
         escape, ""},
        {"the music already chosen", 6,
         [](Saving& t) {
             t.Choose(t.g.opt->graphicsmenu, 6);
             t.Choose(t.g.opt->musicmenu, t.g.opt->GetMusic() + 1);
         },
         escape, ""},
        {"a reaction menu looked at", 2,
         [](Saving& t) {
             t.Choose(t.g.opt->rulesmenu, 11);
             t.Key(SDLK_ESCAPE);
         },
         escape, ""},
        {"a binding given its own key", 3, [](Saving& t) { t.Bind(3, SDLK_RIGHT); }, escape, ""},
        {"a binding cancelled", 3, [](Saving& t) { t.Bind(3, SDLK_RETURN); }, escape, ""},
    };
    for (const Visit& v : unchanged) {
        SCOPED_TRACE(v.name);
        FreshRun();
        std::string before = File();
        ino_t inode = Inode();
        FromTitle(v.titleChoice);
        v.change(*this);
        v.leave(*this);
        ASSERT_EQ(g.state, TITLE_SCREEN);
        EXPECT_EQ(File(), before);
        EXPECT_EQ(Inode(), inode) << "the file was written again";
    }

    // A file that does not hold the settings in effect (none yet, or one
    // line of them) is written whole on the way out, changes or not.
    for (const char* start : {"", "fullscreen = 0\n"}) {
        SCOPED_TRACE(std::string("starting from \"") + start + "\"");
        TearDown();
        g = GameShell();
        remove("klob-config");
        StartShell(start);
        FromTitle(3);
        Key(SDLK_ESCAPE);
        EXPECT_EQ(File(), Current());
    }
}

TEST_F(Saving, AFailedSaveIsReportedAndTheGameGoesOn)
{
    TearDown();
    g = GameShell();
    remove("klob-config");
    ASSERT_EQ(mkdir("klob-config", 0755), 0);
    StartShell();
    FromTitle(6);
    Choose(g.opt->graphicsmenu, 5);
    StdoutCapture out;
    Key(SDLK_ESCAPE);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_NE(out.Text().find("Settings could not be saved\n"), std::string::npos) << out.Text();
    EXPECT_FALSE(g.quit);
    FromTitle(1);
    EXPECT_EQ(g.state, PLAY_SCREEN);
}

namespace {

// Ends the recording, or lets go of the replay's player, however the test
// ends.
struct SessionGuard {
    ~SessionGuard()
    {
        if (session_recorder().Armed())
            session_recorder().Disarm();
        replay_attach(nullptr);
    }
};

}  // namespace

// The recording of a session that changed settings, played back: it goes
// the same way, and the player's file is left alone.
TEST_F(Saving, AReplayOfTheSessionWritesNothing)
{
    SessionGuard guard;
    const char* start = "fullscreen = 0\nsoundfx = 1\n";
    TearDown();
    g = GameShell();
    session_recorder().Arm("session.klobrec");
    session_recorder().SetShell(&g);
    // Each run from rand()'s first state, as a new process has it: the
    // settings draw their first rules before start-up seeds it.
    srand(1);
    StartShell(start);
    // Events only, as a player gives them: nothing set by hand.
    Frame();
    for (int i = 0; i < 4; i++)
        Key(SDLK_DOWN);
    ASSERT_EQ(g.mainMenu->GetChoice(), 6);
    Key(SDLK_RETURN);
    for (int i = 0; i < 4; i++)
        Key(SDLK_DOWN);
    ASSERT_EQ(g.opt->graphicsmenu.GetChoice(), 5);
    Key(SDLK_RETURN);
    Key(SDLK_ESCAPE);
    Key(SDLK_UP);
    Key(SDLK_UP);
    ASSERT_EQ(g.mainMenu->GetChoice(), 3);
    Key(SDLK_RETURN);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    Key(SDLK_a);
    MouseMotion(0, 41);
    Frame();
    ASSERT_EQ(g.opt->controlsmenu.GetChoice(), 3);
    Key(SDLK_ESCAPE);
    Frames(400);
    ASSERT_EQ(g.state, TITLE_SCREEN);
    ASSERT_FALSE(g.opt->GetSoundFx());
    ASSERT_EQ(g.opt->GetKey(0), (int)SDLK_a);
    ASSERT_EQ(File(), Current()) << "the live session saved";
    session_recorder().End(g);
    session_recorder().Disarm();
    std::string bytes = read_file("session.klobrec");
    Recording rec;
    std::string why;
    ASSERT_EQ(read_recording((const Uint8*)bytes.data(), bytes.size(), rec, why), REC_OK) << why;

    TearDown();
    g = GameShell();
    ASSERT_TRUE(write_file("klob-config", start));
    ino_t inode = Inode();
    Player player;
    player.Load(rec);
    player.SetShell(&g);
    replay_attach(&player);
    srand(1);
    StartShell();
    while (player.Frame() < player.Frames()) {
        Frame();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            ;   // what the game pushed: the recording holds what it read back
    }
    EXPECT_EQ(player.FirstMismatch(), 0u) << "the replay went its own way";
    EXPECT_EQ(player.LastDigestFrame(), player.Frames() / REC_DIGEST_EVERY * REC_DIGEST_EVERY);
    EXPECT_EQ(player.FirstUneven(), 0u);
    EXPECT_EQ(g.state, TITLE_SCREEN);
    EXPECT_FALSE(g.opt->GetSoundFx());
    EXPECT_EQ(g.opt->GetKey(0), (int)SDLK_a);
    EXPECT_EQ(File(), start);
    EXPECT_EQ(Inode(), inode);
    replay_attach(nullptr);
}
