// The generated sound effects and music: every file the game loads decodes
// with SDL_mixer and keeps its length, level and loop bounds.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"

extern char** environ;

namespace {

const int kRate = 22050;

struct EffectBound {
    const char* file;
    double maxMs;
};

// Every effect the game plays, with the longest it may last.
const EffectBound kEffects[] = {
    {"swish1.wav", 200},  {"swish2.wav", 200}, {"plop1.wav", 300},   {"wee1.wav", 800},
    {"tick.wav", 40},     {"bounce1.wav", 120}, {"bounce2.wav", 120}, {"toing.wav", 700},
    {"newrule.wav", 1200}, {"twobits.wav", 1200},
};

const char* const kTracks[] = {
    "klob-theme.ogg",   "bouncing-ball.ogg", "stack-attack.ogg",   "midnight-well.ogg",
    "paddle-shuffle.ogg", "rule-change-rag.ogg", "crystal-rows.ogg", "deep-drop.ogg",
    "neon-tetrads.ogg", "slow-descent.ogg",  "last-line-standing.ogg",
};

double db(double v)
{
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Decoded audio in the mixer's format, as floats in -1..1.
struct Pcm {
    std::vector<float> l, r;

    size_t Frames() const { return l.size(); }
    double Ms() const { return 1000.0 * Frames() / kRate; }
    double Peak(size_t from = 0, size_t to = (size_t)-1) const
    {
        double p = 0.0;
        for (size_t i = from; i < std::min(to, Frames()); i++)
            p = std::max(p, (double)std::max(std::fabs(l[i]), std::fabs(r[i])));
        return p;
    }
    double Rms(size_t from = 0, size_t to = (size_t)-1) const
    {
        to = std::min(to, Frames());
        double s = 0.0;
        for (size_t i = from; i < to; i++)
            s += 0.5 * ((double)l[i] * l[i] + (double)r[i] * r[i]);
        return to > from ? std::sqrt(s / (to - from)) : 0.0;
    }
    std::vector<float> Mono(size_t from, size_t to) const
    {
        std::vector<float> m;
        for (size_t i = from; i < std::min(to, Frames()); i++)
            m.push_back(0.5f * (l[i] + r[i]));
        return m;
    }
};

// Mix_LoadWAV decodes WAV and Ogg alike into a chunk of the mixer's format.
bool decode(const std::string& path, Pcm& out)
{
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c)
        return false;
    const Sint16* s = (const Sint16*)c->abuf;
    size_t frames = c->alen / 4;
    out.l.resize(frames);
    out.r.resize(frames);
    for (size_t i = 0; i < frames; i++) {
        out.l[i] = s[2 * i] / 32768.0f;
        out.r[i] = s[2 * i + 1] / 32768.0f;
    }
    Mix_FreeChunk(c);
    return true;
}

// Power of one frequency in x (Goertzel), over a Hann window.
double tone_power(const std::vector<float>& x, double hz)
{
    double coeff = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    size_t n = x.size();
    for (size_t i = 0; i < n; i++) {
        double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1));
        double s0 = x[i] * w + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The strongest period of a stretch of sound, as a frequency in Hz
// (autocorrelation, 80..1600 Hz; the shortest lag near the best one wins,
// so that a note doubled an octave down still reads as one pitch class).
double pitch_hz(const std::vector<float>& x)
{
    int minLag = kRate / 1600, maxLag = kRate / 80;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; lag++) {
        double s = 0.0, e1 = 0.0, e2 = 0.0;
        for (size_t i = 0; i + lag < x.size(); i++) {
            s += (double)x[i] * x[i + lag];
            e1 += (double)x[i] * x[i];
            e2 += (double)x[i + lag] * x[i + lag];
        }
        r[lag] = s / std::sqrt(e1 * e2 + 1e-12);
        best = std::max(best, r[lag]);
    }
    for (int lag = minLag + 1; lag < maxLag; lag++)
        if (r[lag] >= 0.93 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic refinement of the peak.
            double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            double d = a - 2 * b + c;
            double shift = d != 0.0 ? 0.5 * (a - c) / d : 0.0;
            return kRate / (lag + shift);
        }
    return 0.0;
}

// Two one-pole low-passes, so that the fundamental outweighs bright overtones.
std::vector<float> low_pass(std::vector<float> x, double hz)
{
    double a = std::exp(-2.0 * M_PI * hz / kRate);
    for (int pass = 0; pass < 2; pass++) {
        double z = 0.0;
        for (float& v : x) {
            z = v + a * (z - v);
            v = (float)z;
        }
    }
    return x;
}

size_t ms(double v)
{
    return (size_t)(v * kRate / 1000.0);
}

class AudioMedia : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, 4096), 0);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
        ASSERT_EQ(freq, kRate);
        ASSERT_EQ(format, AUDIO_S16LSB);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::string Path(const char* file) { return std::string("media/") + file; }
};

TEST_F(AudioMedia, EveryEffectDecodesShortFadedAndLoudEnough)
{
    for (const EffectBound& e : kEffects) {
        SCOPED_TRACE(e.file);
        Pcm p;
        ASSERT_TRUE(decode(Path(e.file), p));
        EXPECT_GT(p.Ms(), 10.0);
        EXPECT_LE(p.Ms(), e.maxMs);
        // Peaks at or below -1 dBFS, yet clearly not silent.
        EXPECT_LE(db(p.Peak()), -1.0);
        EXPECT_GE(db(p.Peak()), -6.0);
        EXPECT_GE(db(p.Rms()), -30.0);
        // Faded in and out: no click at either end. The ends sit at zero
        // and the first and last quarter millisecond stay well below the peak.
        size_t n = p.Frames();
        EXPECT_LE(p.Peak(0, 1), 0.01);
        EXPECT_LE(p.Peak(n - 1, n), 0.01);
        EXPECT_LE(p.Peak(0, 5), 0.5 * p.Peak());
        EXPECT_LE(p.Peak(n - 5, n), 0.5 * p.Peak());
    }
}

TEST_F(AudioMedia, EffectsPlayOnTheGameChannels)
{
    ASSERT_EQ(Mix_AllocateChannels(3), 3);
    for (const EffectBound& e : kEffects) {
        SCOPED_TRACE(e.file);
        SDL_RWops* rw = SDL_RWFromFile(Path(e.file).c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
        ASSERT_NE(c, nullptr);
        for (int ch = 0; ch < 3; ch++)
            EXPECT_EQ(Mix_PlayChannelTimed(ch, c, 0, -1), ch);
        Mix_HaltChannel(-1);
        Mix_FreeChunk(c);
    }
}

TEST_F(AudioMedia, TwoBitsIsTiThenDo)
{
    Pcm p;
    ASSERT_TRUE(decode(Path("twobits.wav"), p));
    // Two short notes: loud at the start and again later, with a dip between.
    double first = p.Rms(ms(10), ms(90));
    double gap = p.Rms(ms(200), ms(260));
    double second = p.Rms(ms(300), ms(380));
    EXPECT_GT(first, 3.0 * gap);
    EXPECT_GT(second, 3.0 * gap);
    // The tune's top line goes from the leading tone up to the tonic: the
    // first note's loudest pitch near the melody is B4, the second's C5.
    const double bflat4 = 466.16, b4 = 493.88, c5 = 523.25, csharp5 = 554.37;
    std::vector<float> first_note = p.Mono(ms(20), ms(120));
    std::vector<float> second_note = p.Mono(ms(310), ms(410));
    EXPECT_GT(tone_power(first_note, b4), 4.0 * tone_power(first_note, c5));
    EXPECT_GT(tone_power(first_note, b4), 4.0 * tone_power(first_note, bflat4));
    EXPECT_GT(tone_power(second_note, c5), 4.0 * tone_power(second_note, b4));
    EXPECT_GT(tone_power(second_note, c5), 4.0 * tone_power(second_note, csharp5));
}

TEST_F(AudioMedia, WeeRisesInPitch)
{
    Pcm p;
    ASSERT_TRUE(decode(Path("wee1.wav"), p));
    size_t n = p.Frames();
    std::vector<float> x = low_pass(p.Mono(0, n), 1200.0);
    double start = pitch_hz(std::vector<float>(x.begin() + ms(10), x.begin() + ms(60)));
    double end = pitch_hz(std::vector<float>(x.end() - ms(200), x.end() - ms(150)));
    ASSERT_GT(start, 0.0);
    EXPECT_GT(end, 1.5 * start);
}

TEST_F(AudioMedia, EveryTrackStreamsAndLoopsWithoutASeam)
{
    for (const char* t : kTracks) {
        SCOPED_TRACE(t);
        Mix_Music* m = Mix_LoadMUS(Path(t).c_str());
        ASSERT_NE(m, nullptr);
        Mix_FreeMusic(m);

        Pcm p;
        ASSERT_TRUE(decode(Path(t), p));
        EXPECT_GE(p.Ms(), 60000.0);
        EXPECT_LE(p.Ms(), 150000.0);
        // Mixed under the effects.
        EXPECT_LE(db(p.Peak()), -6.0);
        EXPECT_GE(db(p.Rms()), -32.0);
        EXPECT_LE(db(p.Rms()), -16.0);
        // No stretch of silence anywhere: every second has sound in it.
        for (size_t at = 0; at + kRate <= p.Frames(); at += kRate)
            ASSERT_GE(db(p.Rms(at, at + kRate)), -45.0) << "second " << at / kRate;

        // The loop seam: sound right up to the end and from the very start
        // (no gap), and the step from the last sample to the first no larger
        // than the steps inside the track.
        size_t n = p.Frames();
        EXPECT_GE(db(p.Rms(n - ms(10), n)), -50.0);
        EXPECT_GE(db(p.Rms(0, ms(10))), -50.0);
        std::vector<double> steps;
        steps.reserve(n);
        for (size_t i = 1; i < n; i++)
            steps.push_back(std::max(std::fabs(p.l[i] - p.l[i - 1]), std::fabs(p.r[i] - p.r[i - 1])));
        std::nth_element(steps.begin(), steps.begin() + (size_t)(steps.size() * 0.999), steps.end());
        double typical = steps[(size_t)(steps.size() * 0.999)];
        double seam = std::max(std::fabs(p.l[0] - p.l[n - 1]), std::fabs(p.r[0] - p.r[n - 1]));
        EXPECT_LE(seam, 1.5 * typical);
    }
}

TEST_F(AudioMedia, TracksDifferAndEffectsStandOutOverThem)
{
    std::vector<Pcm> all(std::size(kTracks));
    double loudestTrack = 0.0;
    for (size_t i = 0; i < all.size(); i++) {
        ASSERT_TRUE(decode(Path(kTracks[i]), all[i])) << kTracks[i];
        loudestTrack = std::max(loudestTrack, all[i].Peak());
    }
    // No two tracks are the same music: their lengths differ and their
    // first twenty seconds do not correlate.
    const size_t span = 20 * kRate;
    for (size_t i = 0; i < all.size(); i++)
        for (size_t j = i + 1; j < all.size(); j++) {
            SCOPED_TRACE(std::string(kTracks[i]) + " / " + kTracks[j]);
            EXPECT_NE(all[i].Frames(), all[j].Frames());
            std::vector<float> a = all[i].Mono(0, span), b = all[j].Mono(0, span);
            double s = 0.0, ea = 0.0, eb = 0.0;
            for (size_t k = 0; k < std::min(a.size(), b.size()); k++) {
                s += (double)a[k] * b[k];
                ea += (double)a[k] * a[k];
                eb += (double)b[k] * b[k];
            }
            EXPECT_LT(std::fabs(s) / std::sqrt(ea * eb + 1e-12), 0.3);
        }
    // Every effect peaks well above the loudest music.
    for (const EffectBound& e : kEffects) {
        Pcm p;
        ASSERT_TRUE(decode(Path(e.file), p)) << e.file;
        EXPECT_GE(db(p.Peak()) - db(loudestTrack), 4.0) << e.file;
    }
}

TEST(AudioBudget, MediaStaysUnderTwelveMegabytes)
{
    DIR* d = opendir("media/");
    ASSERT_NE(d, nullptr);
    long long total = 0, audio = 0;
    while (struct dirent* ent = readdir(d)) {
        std::string path = std::string("media/") + ent->d_name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        total += st.st_size;
        std::string name = ent->d_name;
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".wav" ||
                                name.substr(name.size() - 4) == ".ogg"))
            audio += st.st_size;
    }
    closedir(d);
    EXPECT_GT(audio, 0);
    EXPECT_LT(total, 12LL * 1000 * 1000);
}

#ifdef KLOB_MKAUDIO

bool read_file(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

TEST(AudioGenerator, TwoRunsWriteTheSameBytes)
{
    char a[] = "/tmp/klob-audio-a-XXXXXX";
    char b[] = "/tmp/klob-audio-b-XXXXXX";
    ASSERT_NE(mkdtemp(a), nullptr);
    ASSERT_NE(mkdtemp(b), nullptr);
    // Both runs at once, to keep the test quick.
    pid_t pids[2];
    char* dirs[2] = {a, b};
    for (int k = 0; k < 2; k++) {
        char* argv[] = {(char*)KLOB_MKAUDIO, dirs[k], nullptr};
        ASSERT_EQ(posix_spawn(&pids[k], KLOB_MKAUDIO, nullptr, nullptr, argv, environ), 0);
    }
    for (int k = 0; k < 2; k++) {
        int status = 0;
        ASSERT_EQ(waitpid(pids[k], &status, 0), pids[k]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::vector<std::string> files;
    for (const EffectBound& e : kEffects)
        files.push_back(e.file);
    for (const char* t : kTracks)
        files.push_back(t);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string x, y;
        ASSERT_TRUE(read_file(std::string(a) + "/" + f, x));
        ASSERT_TRUE(read_file(std::string(b) + "/" + f, y));
        EXPECT_GT(x.size(), 1000u);
        EXPECT_TRUE(x == y);
        unlink((std::string(a) + "/" + f).c_str());
        unlink((std::string(b) + "/" + f).c_str());
    }
    EXPECT_EQ(rmdir(a), 0);
    EXPECT_EQ(rmdir(b), 0);
}

#endif

}  // namespace
