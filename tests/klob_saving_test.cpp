// The settings reach klob-config when the player goes back to the title
// screen from the option or control screen (a handheld may kill the game
// at any moment after), once, and only when the file does not hold them
// yet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "harness.h"
#include "saving_fixture.h"
#include "shell_driver.h"

namespace {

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
