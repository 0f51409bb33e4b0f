// A replay runs a recorded session again: the settings it changes are not
// the player's, and it leaves klob-config alone.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "replay/player.h"
#include "replay/recfile.h"
#include "replay/record.h"
#include "saving_fixture.h"
#include "shell_driver.h"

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
