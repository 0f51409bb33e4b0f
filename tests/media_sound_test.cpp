#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

#include "harness.h"
#include "media/audio.h"
#include "option/option.h"

namespace {

struct Effect {
    Mix_Chunk** slot;
    const char* file;
    const char* message;
};

const Effect EFFECTS[] = {
    {&rotate1, "swish1.wav", "couldn't load sfx swish1."},
    {&rotate2, "swish2.wav", "couldn't load sfx swish2."},
    {&plop, "plop1.wav", "couldn't load sfx plop."},
    {&bust, "wee1.wav", "couldn't load sfx bust."},
    {&tick, "tick.wav", "couldn't load sfx tick."},
    {&bounce1, "bounce1.wav", "couldn't load sfx bounce1."},
    {&bounce2, "bounce2.wav", "couldn't load sfx bounce2."},
    {&toing, "toing.wav", "couldn't load sfx toing."},
    {&newrule, "newrule.wav", "couldn't load sfx newrule."},
    {&twobits, "twobits.wav", "couldn't load sfx twobits."},
};

// What init_audio asked of the mixer to start the music.
struct MusicCall {
    bool fade;
    int loops, ms;
    double position;
    bool slot;   // the track given was the one in the music slot
};
std::vector<MusicCall> calls;

int record_play(Mix_Music* m, int loops)
{
    calls.push_back({false, loops, 0, 0.0, m && m == music});
    return Mix_PlayMusic(m, loops);
}

int record_fade(Mix_Music* m, int loops, int ms, double position)
{
    calls.push_back({true, loops, ms, position, m && m == music});
    return Mix_FadeInMusicPos(m, loops, ms, position);
}

// Silent 16-bit stereo WAV at 22050 Hz of frames frames: loaded into a
// mixer opened the same way its chunk holds exactly frames * 4 bytes.
std::string wav(int frames)
{
    auto le = [](Uint32 v, int n) {
        std::string s;
        for (int i = 0; i < n; i++)
            s += (char)((v >> (8 * i)) & 0xFF);
        return s;
    };
    Uint32 data = (Uint32)frames * 4;
    return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(2, 2) +
           le(22050, 4) + le(22050 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(data, 4) +
           std::string(data, '\0');
}

int frames_of(int effect)
{
    return 100 * (effect + 1);
}

// Own media with the stand-in effects, all but the one numbered missing.
void write_effects(int missing = -1)
{
    for (int i = 0; i < 10; i++) {
        std::string path = std::string("media/") + EFFECTS[i].file;
        if (i == missing)
            remove(path.c_str());
        else
            ASSERT_TRUE(write_file(path, wav(frames_of(i))));
    }
}

struct DeviceSettings {
    int opens, freq, channels;
    Uint16 format;
};

DeviceSettings query()
{
    DeviceSettings s = {0, 0, 0, 0};
    s.opens = Mix_QuerySpec(&s.freq, &s.format, &s.channels);
    return s;
}

// Bytes the mixer hands over per callback: the chunk size in frames of
// four bytes.
std::atomic<int> mixed_bytes;
void measure(void*, Uint8*, int len)
{
    mixed_bytes = len;
}

int chunk_size()
{
    mixed_bytes = 0;
    Mix_SetPostMix(measure, nullptr);
    for (int i = 0; i < 400 && mixed_bytes == 0; i++)
        SDL_Delay(5);
    Mix_SetPostMix(nullptr, nullptr);
    return mixed_bytes / 4;
}

class SoundTest : public testing::Test {
protected:
    Option opt;
    unsigned int musicStart = 12345;

    void SetUp() override
    {
        calls.clear();
        mixer_seam::play_music = record_play;
        mixer_seam::fade_in_music_pos = record_fade;
        opt.SetMusic(MUSIC_FIRST_TRACK);
        opt.SetAudioFreq(22050);
        opt.SetAudioBuffers(4096);
        ticks_set(1000);
    }

    void TearDown() override
    {
        close_audio();
        mixer_seam::play_music = Mix_PlayMusic;
        mixer_seam::fade_in_music_pos = Mix_FadeInMusicPos;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    std::string Init(bool fresh)
    {
        StdoutCapture out;
        init_audio(&opt, fresh, musicStart);
        return out.Text();
    }

    void ExpectEffectsLoaded()
    {
        for (const Effect& e : EFFECTS)
            EXPECT_NE(*e.slot, nullptr) << e.file;
        EXPECT_EQ(Mix_AllocateChannels(-1), 3);
    }

    void ExpectSilent()
    {
        EXPECT_EQ(music, nullptr);
        for (const Effect& e : EFFECTS)
            EXPECT_EQ(*e.slot, nullptr) << e.file;
        EXPECT_EQ(query().opens, 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
};

}  // namespace

TEST_F(SoundTest, FreshStartOpensTheDeviceAndPlaysTheTrackFromItsStart)
{
    struct Case {
        int selection, loops;
    } cases[] = {
        {MUSIC_FIRST_TRACK, -1},
        {MUSIC_LAST_TRACK, -1},
        {MUSIC_SHUFFLE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        calls.clear();
        opt.SetMusic(c.selection);
        ticks_set(5000 + c.selection);
        EXPECT_EQ(Init(true), "");
        DeviceSettings s = query();
        EXPECT_EQ(s.opens, 1);
        EXPECT_EQ(s.freq, 22050);
        EXPECT_EQ(s.format, AUDIO_S16LSB);
        EXPECT_EQ(s.channels, 2);
        EXPECT_EQ(chunk_size(), 4096);

        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].fade);
        EXPECT_EQ(calls[0].loops, c.loops);
        EXPECT_TRUE(calls[0].slot);
        EXPECT_EQ(musicStart, 5000u + c.selection);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
        ExpectEffectsLoaded();
    }
}

// A reopen takes the new settings and fades the same track in from the
// whole second it had reached, still measured from its start.
TEST_F(SoundTest, ReopenFadesTheTrackInFromTheWholeSecondReached)
{
    struct Case {
        int selection;
        Uint32 start, elapsed;
        double second;
        int loops;
    } cases[] = {
        {MUSIC_FIRST_TRACK, 1000, 95700, 95.0, -1},
        {MUSIC_FIRST_TRACK, 1000, 999, 0.0, -1},
        {MUSIC_FIRST_TRACK, 1000, 1000, 1.0, -1},
        {MUSIC_SHUFFLE, 1000, 95700, 95.0, 1},
        {MUSIC_FIRST_TRACK, 4294967000u, 95700, 95.0, -1},   // across the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection << " " << c.start << "+" << c.elapsed);
        opt.SetMusic(c.selection);
        opt.SetAudioFreq(22050);
        opt.SetAudioBuffers(4096);
        ticks_set(c.start);
        EXPECT_EQ(Init(true), "");
        int track = opt.currentmusic;

        calls.clear();
        opt.SetAudioFreq(44100);
        opt.SetAudioBuffers(1024);
        ticks_set(c.start + c.elapsed);
        EXPECT_EQ(Init(false), "");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].fade);
        EXPECT_EQ(calls[0].loops, c.loops);
        EXPECT_EQ(calls[0].ms, 500);
        EXPECT_EQ(calls[0].position, c.second);
        EXPECT_TRUE(calls[0].slot);
        EXPECT_EQ(musicStart, c.start) << "the start is kept";
        EXPECT_EQ(opt.currentmusic, track) << "the same track";
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
        EXPECT_EQ(query().opens, 1);
        EXPECT_EQ(query().freq, 44100);
        EXPECT_EQ(chunk_size(), 1024);
        ExpectEffectsLoaded();
    }
}

TEST_F(SoundTest, SecondReopenStillMeasuresFromTheTracksStart)
{
    ticks_set(1000);
    Init(true);
    ticks_set(1000 + 30500);
    Init(false);
    ticks_set(1000 + 95700);
    calls.clear();
    Init(false);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].position, 95.0);
    EXPECT_EQ(musicStart, 1000u);
}

// The mixer counts opens and ignores the settings of an open while it is
// open; a reopen must still take the new ones, and leave one open behind
// so that the shut-down's single close closes the device.
TEST_F(SoundTest, ReopenReallyReopensAndOneCloseCloses)
{
    Init(true);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096), 0);
    ASSERT_EQ(query().opens, 2);
    opt.SetAudioFreq(44100);
    opt.SetAudioBuffers(2048);
    EXPECT_EQ(Init(false), "");
    EXPECT_EQ(query().opens, 1);
    EXPECT_EQ(query().freq, 44100);
    EXPECT_EQ(chunk_size(), 2048);
    Mix_CloseAudio();
    EXPECT_EQ(query().opens, 0);
}

TEST_F(SoundTest, NoMusicSettingStillLoadsTheEffects)
{
    opt.SetMusic(MUSIC_NONE);
    EXPECT_EQ(Init(true), "config said no music\n");
    EXPECT_EQ(music, nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(musicStart, 12345u) << "no track was started";
    ExpectEffectsLoaded();

    // Switching it off and reopening stops the track that played.
    opt.SetMusic(MUSIC_FIRST_TRACK);
    Init(true);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    opt.SetMusic(MUSIC_NONE);
    EXPECT_EQ(Init(false), "config said no music\n");
    EXPECT_EQ(music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, MusicOnWithoutATrackIsSilentWithoutAMessage)
{
    opt.music = MUSIC_LAST_TRACK + 1;
    opt.currentmusic = MUSIC_LAST_TRACK + 1;
    EXPECT_EQ(Init(true), "");
    EXPECT_EQ(music, nullptr);
    EXPECT_TRUE(calls.empty());
    ExpectEffectsLoaded();
}

TEST_F(SoundTest, MissingTrackIsReportedAndTheEffectsStillLoad)
{
    use_own_media_dir();
    write_effects();
    std::string out = Init(true);
    const std::string head = "couldn't load music: ";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
    EXPECT_GT(out.size(), head.size() + 1) << "with the mixer's reason";
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_EQ(music, nullptr);
    EXPECT_TRUE(calls.empty());
    ExpectEffectsLoaded();
}

// Each effect comes from its own file, and a missing one leaves only its
// slot empty, with its own message.
TEST_F(SoundTest, EachEffectFromItsFileAndAMissingOneIsReported)
{
    use_own_media_dir();
    opt.SetMusic(MUSIC_NONE);
    for (int missing = -1; missing < 10; missing++) {
        SCOPED_TRACE(missing);
        write_effects(missing);
        std::string want = "config said no music\n";
        if (missing >= 0)
            want += std::string(EFFECTS[missing].message) + "\n";
        EXPECT_EQ(Init(true), want);
        for (int i = 0; i < 10; i++) {
            if (i == missing) {
                EXPECT_EQ(*EFFECTS[i].slot, nullptr);
            } else {
                ASSERT_NE(*EFFECTS[i].slot, nullptr) << EFFECTS[i].file;
                EXPECT_EQ((int)(*EFFECTS[i].slot)->alen, frames_of(i) * 4) << EFFECTS[i].file;
            }
        }
    }
}

TEST_F(SoundTest, EveryMissingEffectIsReportedInLoadOrder)
{
    use_own_media_dir();
    opt.SetMusic(MUSIC_NONE);
    std::string want = "config said no music\n";
    for (const Effect& e : EFFECTS)
        want += std::string(e.message) + "\n";
    EXPECT_EQ(Init(true), want);
    for (const Effect& e : EFFECTS)
        EXPECT_EQ(*e.slot, nullptr);
    EXPECT_EQ(Mix_AllocateChannels(-1), 3);
}

// A device that cannot be opened, after a good start: one message, every
// slot empty, and the game's play calls do nothing. A later good reopen
// brings it all back.
TEST_F(SoundTest, DeviceThatCannotBeOpenedLeavesEverySlotEmpty)
{
    struct Case {
        const char* what;
        void (*breaks)(Option&);
    } cases[] = {
        {"impossible frequency", [](Option& o) { o.SetAudioFreq(-1); }},
        {"no such driver", [](Option&) {
             close_audio();
             SDL_QuitSubSystem(SDL_INIT_AUDIO);
             setenv("SDL_AUDIODRIVER", "klob-no-such-driver", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opt.SetAudioFreq(22050);
        Init(true);
        ExpectEffectsLoaded();
        ASSERT_NE(music, nullptr);

        c.breaks(opt);
        calls.clear();
        std::string out = Init(false);
        const std::string head = "Couldn't init sound: ";
        EXPECT_EQ(out.compare(0, head.size(), head), 0) << out;
        EXPECT_GT(out.size(), head.size() + 1) << "with the library's reason";
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
        EXPECT_TRUE(calls.empty());
        ExpectSilent();

        // The game's play calls on empty slots and on a closed mixer.
        for (const Effect& e : EFFECTS)
            play_chunk(CHANNEL_INTERFACE, *e.slot);
        Uint8 samples[64] = {0};
        Mix_Chunk stray = {0, samples, sizeof(samples), 128};
        play_chunk(CHANNEL_BALL, &stray);
        EXPECT_EQ(query().opens, 0);

        // Failing again changes nothing.
        EXPECT_EQ(Init(false).compare(0, head.size(), head), 0);
        ExpectSilent();

        setenv("SDL_AUDIODRIVER", "dummy", 1);
        opt.SetAudioFreq(22050);
        EXPECT_EQ(Init(false), "");
        ExpectEffectsLoaded();
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
}

TEST_F(SoundTest, PlayChunkPlaysOnceOnItsChannel)
{
    opt.SetMusic(MUSIC_NONE);
    Init(true);
    play_chunk(CHANNEL_BALL, bounce1);
    EXPECT_EQ(Mix_Playing(CHANNEL_BALL), 1);
    EXPECT_EQ(Mix_GetChunk(CHANNEL_BALL), bounce1);
    EXPECT_EQ(Mix_Playing(CHANNEL_INTERFACE), 0);
    EXPECT_EQ(Mix_Playing(CHANNEL_EVENT), 0);

    // A new effect on a busy channel replaces the one playing there.
    play_chunk(CHANNEL_BALL, bounce2);
    EXPECT_EQ(Mix_GetChunk(CHANNEL_BALL), bounce2);

    // An empty slot leaves the channel alone.
    play_chunk(CHANNEL_BALL, nullptr);
    EXPECT_EQ(Mix_GetChunk(CHANNEL_BALL), bounce2);

    // Once, not looped: a short effect has ended after a while.
    play_chunk(CHANNEL_INTERFACE, tick);
    for (int i = 0; i < 400 && Mix_Playing(CHANNEL_INTERFACE); i++)
        SDL_Delay(5);
    EXPECT_EQ(Mix_Playing(CHANNEL_INTERFACE), 0);
}

TEST_F(SoundTest, CloseAudioEmptiesTheSlotsAndClosesTheDevice)
{
    Init(true);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    close_audio();
    ExpectSilent();
    close_audio();
    ExpectSilent();
}
