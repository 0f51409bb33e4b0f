// The shell's sound effects and its music between tracks and games, driven
// through the real shell on the dummy audio driver.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "harness.h"
#include "shell_driver.h"

namespace {

// Every start of the music from the beginning, as the shell asks the mixer.
struct Play {
    Mix_Music* track;
    int loops;
};
std::vector<Play> plays;

int record_play(Mix_Music* m, int loops)
{
    plays.push_back({m, loops});
    return Mix_PlayMusic(m, loops);
}

// Seconds of an Ogg Vorbis file: the granule position of its last page over
// the sample rate of its identification header. 0 when it cannot be read.
double ogg_seconds(const std::string& path)
{
    std::string s = read_file(path);
    size_t id = s.find("\x01vorbis");
    size_t last = s.rfind("OggS");
    if (id == std::string::npos || last == std::string::npos || id + 16 > s.size() ||
        last + 14 > s.size())
        return 0.0;
    Uint32 rate = 0;
    for (int i = 0; i < 4; i++)
        rate |= (Uint32)(unsigned char)s[id + 12 + i] << (8 * i);
    Uint64 granule = 0;
    for (int i = 0; i < 8; i++)
        granule |= (Uint64)(unsigned char)s[last + 6 + i] << (8 * i);
    return rate ? (double)granule / rate : 0.0;
}

// Real time, for the mixer's thread.
bool wait_until_music_stops(Uint32 ms)
{
    Uint32 t = SDL_GetTicks();
    while (Mix_PlayingMusic() && SDL_GetTicks() - t < ms)
        SDL_Delay(10);
    return !Mix_PlayingMusic();
}

class Sound : public ShellTest {
protected:
    Option* opt = nullptr;
    EffectWatch fx;

    void SetUp() override
    {
        ShellTest::SetUp();
        opt = g.opt;
        fx.Open();
        plays.clear();
        mixer_seam::play_music = record_play;
    }

    void TearDown() override
    {
        mixer_seam::play_music = Mix_PlayMusic;
        fx.Close();
        ShellTest::TearDown();
    }

    // Lets the playing track reach its end: a seek to just before it, then
    // up to ms of real time for the mixer to play the rest. True when the
    // music has stopped.
    bool RunOut(Uint32 ms = 3000)
    {
        double seconds = ogg_seconds(opt->GetCurrentMusicFile());
        EXPECT_GT(seconds, 1.0) << opt->GetCurrentMusicFile();
        EXPECT_EQ(Mix_SetMusicPosition(seconds - 0.2), 0);
        return wait_until_music_stops(ms);
    }

    // A pick of the shuffle as seed makes it: the track number.
    static int PickAfterSeed(unsigned seed)
    {
        srand(seed);
        int track = rand() % MUSIC_TRACKS + MUSIC_FIRST_TRACK;
        srand(seed);
        return track;
    }

    // A line of the Music menu, picked through the Graphics/Sound menu.
    void PickMusic(int line)
    {
        int from = g.state;
        g.state = OPTION_SCREEN;
        opt->graphicsmenu.SetChoice(6);
        Press(SDLK_RETURN);
        Frame();
        ASSERT_TRUE(opt->musicmenu.IsActive());
        opt->musicmenu.SetChoice(line);
        Press(SDLK_RETURN);
        Frame();
        ASSERT_TRUE(opt->graphicsmenu.IsActive());
        g.state = from;
    }

    // A timed game started from the title screen, then its time run out.
    void PlayTimedGameToTheEnd()
    {
        g.mainMenu->SetChoice(4);
        Press(SDLK_RETURN);
        Frame();
        ASSERT_FALSE(g.marathonMode);
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        ASSERT_TRUE(g.inGame);
        g.deadline = get_ticks() + 10;
        Frame();
        ASSERT_EQ(g.state, GAMEOVER_SCREEN);
    }
};

}  // namespace

// ------------------------------------------------------------------ effects

TEST_F(Sound, EffectsAreHeardOnlyWithTheSoundEffectsOn)
{
    const struct {
        Mix_Chunk** chunk;
        int channel;
    } effects[] = {
        {&tick, CHANNEL_INTERFACE},  {&toing, CHANNEL_INTERFACE},  {&rotate1, CHANNEL_INTERFACE},
        {&rotate2, CHANNEL_INTERFACE}, {&plop, CHANNEL_INTERFACE}, {&bust, CHANNEL_INTERFACE},
        {&bounce1, CHANNEL_BALL},    {&bounce2, CHANNEL_BALL},     {&newrule, CHANNEL_EVENT},
        {&twobits, CHANNEL_EVENT},
    };
    for (bool on : {true, false}) {
        opt->SetSoundFx(on);
        for (const auto& e : effects) {
            ASSERT_NE(*e.chunk, nullptr) << "the effects are loaded";
            for (int c : {CHANNEL_INTERFACE, CHANNEL_BALL, CHANNEL_EVENT})
                fx.Clear(c);
            sfx(g, e.channel, *e.chunk);
            for (int c : {CHANNEL_INTERFACE, CHANNEL_BALL, CHANNEL_EVENT})
                EXPECT_EQ(fx.Last(c), on && c == e.channel ? *e.chunk : nullptr)
                    << "sound " << on << ", channel " << c;
        }
    }
}

TEST_F(Sound, TheSwishIsDrawnWhetherOrNotItIsHeard)
{
    for (unsigned seed = 1; seed <= 8; seed++) {
        srand(seed);
        int first = rand();
        int second = rand();
        for (bool on : {true, false}) {
            opt->SetSoundFx(on);
            fx.Clear(CHANNEL_INTERFACE);
            srand(seed);
            sfx_rotate(g);
            EXPECT_EQ(rand(), second) << "one number drawn, sound " << on;
            Mix_Chunk* swish = (first & 1) ? rotate1 : rotate2;
            EXPECT_EQ(fx.Last(CHANNEL_INTERFACE), on ? swish : nullptr) << "seed " << seed;
        }
    }
}

TEST_F(Sound, MenuCursorAndRotationRunTheSameWithTheSoundOff)
{
    // Runs from one seed take the same pieces whether or not the swishes
    // are heard.
    std::vector<int> pieces[2];
    for (int run = 0; run < 2; run++) {
        if (run == 1) {
            TearDown();
            g = GameShell();
            StartShell();
            opt = g.opt;
            fx.Open();
            mixer_seam::play_music = record_play;
        }
        opt->SetSoundFx(run == 0);
        srand(77);
        for (int i = 0; i < 4; i++) {
            Press(SDLK_DOWN);
            Frame();
        }
        g.mainMenu->SetChoice(1);
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_EQ(g.state, PLAY_SCREEN);
        for (int i = 0; i < 6; i++) {
            Press((SDLKey)opt->GetKey(3));
            Frame();
        }
        g.bucket->Init(0);
        for (int i = 0; i < 4; i++) {
            // Straight down to the floor: the next piece comes in, and a
            // new one is drawn for the preview.
            for (int k = 0; k < 25 && g.state == PLAY_SCREEN; k++)
                g.tetrad->MoveDown(g.bucket);
            g.lastDrop = 0;
            Frame();
            pieces[run].push_back(g.nextTetrad->GetType());
        }
    }
    EXPECT_EQ(pieces[0], pieces[1]);
}

// -------------------------------------------------------------------- music

TEST_F(Sound, AShuffledTrackThatEndsIsFollowedByAFreshOne)
{
    ASSERT_EQ(opt->GetMusic(), MUSIC_SHUFFLE);
    ASSERT_TRUE(Mix_PlayingMusic());
    // On every screen but the game-over screen, as long as the game runs.
    const int screens[] = {TITLE_SCREEN, PLAY_SCREEN, OPTION_SCREEN, CONTROL_SCREEN,
                           HIGHSCORE_SCREEN, TITLE_SCREEN};
    for (int screen : screens) {
        SCOPED_TRACE(screen);
        if (screen == PLAY_SCREEN && !g.inGame) {
            Press(SDLK_ESCAPE);
            Frame();
            Frame();
            ASSERT_TRUE(g.inGame);
        }
        g.state = screen;
        plays.clear();
        Frame();
        EXPECT_TRUE(plays.empty()) << "a track that plays is left alone";

        ASSERT_TRUE(RunOut());
        int next = PickAfterSeed(100 + (unsigned)screen);
        Frame();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].track, music);
        EXPECT_EQ(plays[0].loops, 1) << "a shuffled track plays once";
        EXPECT_EQ(opt->currentmusic, next) << "a fresh pick";
        EXPECT_TRUE(Mix_PlayingMusic());
        EXPECT_EQ(g.musicStart, get_ticks());
        if (g.state == HIGHSCORE_SCREEN)
            g.state = TITLE_SCREEN;
    }
}

TEST_F(Sound, OnlyShuffleMovesOnToAnotherTrack)
{
    // A fixed track loops, so it never ends.
    PickMusic(6);
    ASSERT_EQ(opt->GetMusic(), 5);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].loops, -1);
    Mix_Music* track = music;
    plays.clear();
    EXPECT_FALSE(RunOut(600)) << "the looping track goes round again";
    Frames(64);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(music, track);
    EXPECT_EQ(opt->currentmusic, 5);

    // Even when it has stopped, only the music menu starts another.
    Mix_HaltMusic();
    Frames(64);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(Mix_PlayingMusic());

    // No music: nothing to follow.
    PickMusic(1);
    EXPECT_EQ(music, nullptr);
    Frames(64);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(Mix_PlayingMusic());

    // Shuffle from the menu plays once and is followed again.
    PickMusic(2);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].loops, 1);
    plays.clear();
    ASSERT_TRUE(RunOut());
    Frame();
    EXPECT_EQ(plays.size(), 1u);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(Sound, AShuffledTrackThatCannotBeLoadedLeavesTheMusicSilent)
{
    ASSERT_TRUE(RunOut());
    use_own_media_dir();   // the tracks are gone from here on
    StdoutCapture out;
    Frame();
    EXPECT_EQ(music, nullptr);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(out.Text(), "TITLE_SCREEN\n") << "silent, as the game goes on";

    // It is not tried again on every frame: no further pick is drawn.
    srand(5);
    int first = rand();
    srand(5);
    Frames(10 * 16);
    EXPECT_EQ(rand(), first);
    EXPECT_EQ(music, nullptr);
}

TEST_F(Sound, AfterAGameShuffleTakesAFreshTrack)
{
    PlayTimedGameToTheEnd();
    ASSERT_TRUE(Mix_FadingMusic() == MIX_FADING_OUT) << "the game's end fades the music";
    ASSERT_TRUE(wait_until_music_stops(3000));
    plays.clear();
    Frames(5 * 16);
    EXPECT_TRUE(plays.empty()) << "the game-over screen stays quiet";
    EXPECT_FALSE(Mix_PlayingMusic());

    ticks_advance(1234);
    Press(SDLK_RETURN);
    Frame();
    ASSERT_NE(g.state, GAMEOVER_SCREEN);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].track, music);
    EXPECT_EQ(plays[0].loops, 1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(g.musicStart, get_ticks());
    EXPECT_GE(opt->currentmusic, MUSIC_FIRST_TRACK);
    EXPECT_LE(opt->currentmusic, MUSIC_LAST_TRACK);
}

// The mixer waits for a fade-out to end before it frees a track; going on
// at once must not stall the game (the real clock tells).
TEST_F(Sound, GoingOnDuringTheFadeDoesNotWaitForIt)
{
    PlayTimedGameToTheEnd();
    ticks_advance(300);
    Press(SDLK_RETURN);
    ASSERT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    Uint32 before = SDL_GetTicks();
    Frame();
    EXPECT_LT(SDL_GetTicks() - before, 400u);
    ASSERT_NE(g.state, GAMEOVER_SCREEN);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(Sound, AfterAGameAFixedTrackStartsOverLooping)
{
    PickMusic(4);
    Mix_Music* track = music;
    ASSERT_NE(track, nullptr);
    plays.clear();
    PlayTimedGameToTheEnd();

    // Straight on, while the music still fades: the same track again.
    ticks_advance(500);
    Press(SDLK_SPACE);
    Frame();
    ASSERT_NE(g.state, GAMEOVER_SCREEN);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].track, track);
    EXPECT_EQ(music, track);
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(g.musicStart, get_ticks());
}

TEST_F(Sound, AfterAGameWithoutMusicAllStaysQuiet)
{
    PickMusic(1);
    plays.clear();
    PlayTimedGameToTheEnd();
    ticks_advance(700);
    Press(SDLK_RETURN);
    Frame();
    ASSERT_NE(g.state, GAMEOVER_SCREEN);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(music, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(g.musicStart, get_ticks()) << "the clock of the music is restarted all the same";
}
