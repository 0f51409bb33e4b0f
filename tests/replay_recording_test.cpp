// The recording file, the recorder and the player: what is written reads
// back, a file cut anywhere or changed in any byte is never taken for a
// whole one, and the player holds each frame to what it recorded. The real
// game refuses to replay without the media or a file too large.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ticks.h"
#include "game_process.h"
#include "klob/klob.h"
#include "replay/dump.h"
#include "replay/player.h"
#include "replay/recfile.h"
#include "replay/record.h"
#include "replay/replay.h"

namespace {

SDL_Event key(Uint8 type, int sym, int mod, int unicode)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = (SDLKey)sym;
    e.key.keysym.mod = (SDLMod)mod;
    e.key.keysym.unicode = (Uint16)unicode;
    e.key.keysym.scancode = 38;
    return e;
}

// One event of every kind the game can poll, with values at their edges.
std::vector<SDL_Event> every_event()
{
    std::vector<SDL_Event> out;
    out.push_back(key(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT, 0));
    out.push_back(key(SDL_KEYUP, SDLK_LAST + 39, KMOD_RSHIFT | KMOD_CAPS, 0xffff));
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = -32768;
    e.motion.yrel = 32767;
    e.motion.x = 319;
    e.motion.y = 239;
    e.motion.state = 5;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = 5;
    e.button.state = SDL_PRESSED;
    e.button.x = 65535;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = 1;
    e.jaxis.value = -32768;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_JOYBUTTONUP;
    e.jbutton.button = 255;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = SDL_HAT_LEFTUP;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 1;
    e.active.state = SDL_APPINPUTFOCUS;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_VIDEORESIZE;
    e.resize.w = 960;
    e.resize.h = 720;
    out.push_back(e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_QUIT;
    out.push_back(e);
    return out;
}

std::string encoded(const SDL_Event& e)
{
    std::string s;
    RecEncoder::PutEvent(s, e);
    return s;
}

// A recording of frames frames, each with its own clock runs (going back
// now and then, as a clock may after a wrap), events and answers.
std::string sample_file(int frames, bool withEnd, std::vector<SDL_Event>& events)
{
    std::string config = "fullscreen = 0\nlevel = 2\n";
    std::string out = RecEncoder::Header(4242, &config, true);
    RecEncoder enc;
    std::vector<SDL_Event> kinds = every_event();
    Uint32 t = 0xFFFFFF00u;
    for (int f = 1; f <= frames; f++) {
        std::vector<ClockRun> runs;
        for (int r = 0; r < 1 + f % 3; r++) {
            t += (f % 5 == 0) ? (Uint32)-7 : 16 + r;
            runs.push_back(ClockRun{t, (Uint32)(1 + (f * 7 + r) % 9)});
        }
        std::string ev;
        int n = f % 4;
        for (int i = 0; i < n; i++) {
            SDL_Event e = kinds[(f + i) % kinds.size()];
            events.push_back(e);
            RecEncoder::PutEvent(ev, e);
        }
        std::vector<Uint8> answers;
        if (f % 2)
            answers = {1, 0};
        Uint64 digest = 0x0123456789abcdefull * (Uint64)f;
        enc.Frame(runs, (Uint32)n, ev, answers, f % REC_DIGEST_EVERY == 0 ? &digest : nullptr);
        if (enc.BlockFrames() == 10)
            out += enc.TakeBlock();
    }
    if (enc.BlockFrames() > 0)
        out += enc.TakeBlock();
    if (withEnd)
        out += RecEncoder::End((Uint32)frames, 99);
    return out;
}

RecStatus read(const std::string& bytes, Recording& r)
{
    std::string why;
    return read_recording((const Uint8*)bytes.data(), bytes.size(), r, why);
}

// The frames of a as far as b has them are the same.
void expect_prefix(const Recording& a, const Recording& b)
{
    ASSERT_LE(b.frames.size(), a.frames.size());
    for (size_t f = 0; f < b.frames.size(); f++) {
        const RecFrame& x = a.frames[f];
        const RecFrame& y = b.frames[f];
        ASSERT_EQ(x.runCount, y.runCount) << "frame " << f;
        for (Uint32 i = 0; i < x.runCount; i++) {
            EXPECT_EQ(a.runs[x.runAt + i].value, b.runs[y.runAt + i].value);
            EXPECT_EQ(a.runs[x.runAt + i].count, b.runs[y.runAt + i].count);
        }
        ASSERT_EQ(x.eventCount, y.eventCount);
        for (Uint32 i = 0; i < x.eventCount; i++)
            EXPECT_EQ(encoded(a.events[x.eventAt + i]), encoded(b.events[y.eventAt + i]));
        ASSERT_EQ(x.answerCount, y.answerCount);
        for (Uint32 i = 0; i < x.answerCount; i++)
            EXPECT_EQ(a.answers[x.answerAt + i], b.answers[y.answerAt + i]);
        EXPECT_EQ(x.hasDigest, y.hasDigest);
        EXPECT_EQ(x.digest, y.digest);
    }
}

TEST(RecordingFile, WhatIsWrittenReadsBack)
{
    std::vector<SDL_Event> events;
    std::string file = sample_file(45, true, events);
    Recording r;
    ASSERT_EQ(read(file, r), REC_OK);
    EXPECT_EQ(r.seed, 4242u);
    EXPECT_TRUE(r.hasConfig);
    EXPECT_TRUE(r.audio);
    EXPECT_EQ(r.config, "fullscreen = 0\nlevel = 2\n");
    EXPECT_EQ(r.gameVersion, KLOB_GAME_VERSION);
    ASSERT_EQ(r.frames.size(), 45u);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.endDigest, 99u);
    ASSERT_EQ(r.events.size(), events.size());
    for (size_t i = 0; i < events.size(); i++)
        EXPECT_EQ(encoded(r.events[i]), encoded(events[i])) << "event " << i;
    // Every field the screens can read survives: a key's whole keysym.
    EXPECT_EQ(r.events[events.size() - 1].type, events.back().type);
    EXPECT_EQ(r.frames[15].hasDigest, true);
    EXPECT_EQ(r.frames[15].digest, 0x0123456789abcdefull * 16);
    EXPECT_EQ(r.frames[14].hasDigest, false);
    // The clock going back (a wrap) is kept as it was.
    EXPECT_EQ(r.runs[r.frames[4].runAt].value + 7, r.runs[r.frames[3].runAt + 1].value);

    std::string none = RecEncoder::Header(1, nullptr, false);
    ASSERT_EQ(read(none + RecEncoder::End(0, 5), r), REC_OK);
    EXPECT_FALSE(r.hasConfig);
    EXPECT_FALSE(r.audio);
    EXPECT_TRUE(r.frames.empty());
}

TEST(RecordingFile, EveryCutReadsUpToItsLastWholeBlock)
{
    std::vector<SDL_Event> events;
    std::string file = sample_file(45, true, events);
    Recording whole;
    ASSERT_EQ(read(file, whole), REC_OK);
    size_t header = RecEncoder::Header(4242, &whole.config, true).size();
    size_t lastFrames = 0;
    for (size_t n = 0; n < file.size(); n++) {
        Recording r;
        RecStatus s = read(file.substr(0, n), r);
        if (n < header) {
            EXPECT_TRUE(s == REC_DAMAGED || s == REC_NOT_RECORDING) << "cut at " << n;
            continue;
        }
        ASSERT_EQ(s, REC_CUT_SHORT) << "cut at " << n;
        EXPECT_FALSE(r.ended);
        // Blocks of ten; the last has the other five.
        EXPECT_TRUE(r.frames.size() % 10 == 0 || r.frames.size() == 45) << "cut at " << n;
        EXPECT_GE(r.frames.size(), lastFrames);
        lastFrames = r.frames.size();
        expect_prefix(whole, r);
    }
    EXPECT_EQ(lastFrames, 45u);
}

TEST(RecordingFile, EveryChangedByteIsRefusedOrCutsTheFileShort)
{
    std::vector<SDL_Event> events;
    std::string file = sample_file(30, true, events);
    Recording whole;
    ASSERT_EQ(read(file, whole), REC_OK);
    for (size_t at = 0; at < file.size(); at++) {
        for (int flip : {0x01, 0x80, 0xff}) {
            std::string bad = file;
            bad[at] = (char)(bad[at] ^ flip);
            Recording r;
            std::string why;
            RecStatus s = read_recording((const Uint8*)bad.data(), bad.size(), r, why);
            ASSERT_NE(s, REC_OK) << "byte " << at << " ^ " << flip;
            EXPECT_FALSE(why.empty());
            // A length made longer looks like a file cut short: what it
            // gives is still only frames as they were written.
            if (s == REC_CUT_SHORT)
                expect_prefix(whole, r);
        }
    }
    std::string why;
    Recording r;
    std::string other = file;
    other[8] = 2;   // the format version
    EXPECT_EQ(read_recording((const Uint8*)other.data(), other.size(), r, why), REC_OTHER_VERSION);
    EXPECT_EQ(read(file + "x", r), REC_DAMAGED);
    EXPECT_EQ(read("fullscreen = 1\n", r), REC_NOT_RECORDING);
}

// A scratch working directory for the recorder, left again at the end.
class RecorderTest : public ::testing::Test {
protected:
    std::string dir, home;
    GameShell g;   // no objects: the digests are of the bare shell

    void SetUp() override
    {
        char tmpl[] = "/tmp/klob-recorder-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        home = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        std::ofstream("klob-config") << "fullscreen = 0\n";
    }
    void TearDown() override
    {
        session_recorder().Disarm();
        ticks_release();
        if (chdir(home.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << home;
        std::filesystem::remove_all(dir);
    }

    static std::string slurp(const char* path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            ticks_advance(16);
            get_ticks();
            get_ticks();
            ticks_advance(1);
            get_ticks();
            session_recorder().Event(key(SDL_KEYDOWN, SDLK_DOWN, 0, 0));
            session_recorder().Answer(i % 3 == 0);
            g.now = get_ticks();
            session_recorder().FrameEnd(g);
        }
    }
};

TEST_F(RecorderTest, WritesWholeBlocksAndTakesThePlaceOfTheLastRecording)
{
    std::ofstream("last-session.klobrec") << "the previous recording";
    ticks_set(5000);
    session_recorder().Arm("last-session.klobrec");
    get_ticks();   // before the seed: part of the first frame
    session_recorder().Start(77);
    // Until the first frame has ended, the previous recording stays.
    EXPECT_EQ(slurp("last-session.klobrec"), "the previous recording");
    Frames(70);
    Recording r;
    // Killed now, the file would hold the first whole block.
    ASSERT_EQ(read(slurp("last-session.klobrec"), r), REC_CUT_SHORT);
    EXPECT_EQ(r.frames.size(), (size_t)REC_BLOCK_FRAMES);
    EXPECT_EQ(r.seed, 77u);
    EXPECT_EQ(r.config, "fullscreen = 0\n");
    EXPECT_FALSE(r.audio);
    session_recorder().End(g);
    ASSERT_EQ(read(slurp("last-session.klobrec"), r), REC_OK);
    ASSERT_EQ(r.frames.size(), 70u);
    EXPECT_EQ(r.endDigest, state_digest(g));
    // The first frame has the reading before the seed, then its own three.
    ASSERT_EQ(r.frames[0].runCount, 3u);
    EXPECT_EQ(r.runs[0].value, 5000u);
    EXPECT_EQ(r.runs[1].value, 5016u);
    EXPECT_EQ(r.runs[1].count, 2u);
    EXPECT_EQ(r.frames[1].eventCount, 1u);
    EXPECT_EQ(r.frames[15].hasDigest, true);
    EXPECT_TRUE(r.frames[31].hasDigest);
    EXPECT_NE(r.frames[15].digest, r.frames[31].digest) << "the clock moved in between";
    EXPECT_FALSE(std::filesystem::exists("last-session.klobrec.tmp"));
    int others = 0;
    for (auto& entry : std::filesystem::directory_iterator("."))
        others += entry.path().filename() != "klob-config" &&
                  entry.path().filename() != "last-session.klobrec";
    EXPECT_EQ(others, 0) << "a temporary file was left";
}

TEST_F(RecorderTest, AnUnwritablePlaceTurnsRecordingOff)
{
    session_recorder().Arm(dir + "/no/such/dir/rec.klobrec");
    session_recorder().Start(1);
    Frames(3);
    EXPECT_FALSE(session_recorder().Armed());
    EXPECT_EQ(ticks_seam::tap, nullptr);
}

TEST_F(RecorderTest, ThePlayerHoldsEachFrameToItsRecording)
{
    ticks_set(100);
    session_recorder().Arm("rec.klobrec");
    session_recorder().Start(3);
    Frames(40);
    session_recorder().End(g);
    session_recorder().Disarm();
    Recording r;
    ASSERT_EQ(read(slurp("rec.klobrec"), r), REC_OK);

    Player p;
    p.Load(r);
    GameShell shell;
    for (int f = 0; f < 40; f++) {
        Uint32 first = p.Clock(0);
        EXPECT_EQ(first, 100u + 17u * f + (f == 0 ? 16u : 16u));
        p.Clock(0);
        EXPECT_EQ(p.Clock(0), first + 1);
        if (f == 5)
            p.Clock(0);   // one reading more than recorded: the last again
        SDL_Event e;
        EXPECT_TRUE(p.Event(e));
        EXPECT_EQ(e.key.keysym.sym, SDLK_DOWN);
        EXPECT_FALSE(p.Event(e));
        EXPECT_EQ(p.Answer(false), f % 3 == 0);
        shell.now = p.Clock(0);
        if (f == 18)
            shell.score = 1;   // the state goes its own way
        p.FrameEnd(shell);
    }
    EXPECT_EQ(p.Frame(), 40u);
    EXPECT_EQ(p.FirstUneven(), 6u);
    // Frame 16's digest is of the same state, frame 32's of another.
    EXPECT_EQ(p.LastDigestFrame(), 16u);
    EXPECT_EQ(p.FirstMismatch(), 32u);
    EXPECT_NE(state_digest(shell), r.endDigest);
}

const char KEPT[] = KLOB_SOURCE_DIR "/tests/replays/timed-2min.klobrec";

// A media directory of links to every generated file but the one named.
void media_without(const std::string& dir, const std::string& left_out)
{
    std::filesystem::create_directory(dir);
    for (auto& entry : std::filesystem::directory_iterator(KLOB_MEDIA_DIR))
        if (entry.path().filename() != left_out)
            std::filesystem::create_symlink(entry.path(), dir + "/" + entry.path().filename().string());
}

}  // namespace

// The replay's list of the media is the generator's: every file it makes
// is needed, and nothing else is.
TEST(ReplayMedia, EveryGeneratedFileIsNeeded)
{
    EXPECT_EQ(missing_media(KLOB_MEDIA_DIR), std::vector<std::string>());
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(KLOB_MEDIA_DIR)) {
        std::string name = entry.path().filename().string();
        std::string dir = "without-" + name;
        media_without(dir, name);
        EXPECT_EQ(missing_media(dir), std::vector<std::string>{name});
        files++;
    }
    EXPECT_GT(files, 0);
    // A name that is there but no file counts as missing.
    media_without("unreadable", "pieces.png");
    std::filesystem::create_directory("unreadable/pieces.png");
    EXPECT_EQ(missing_media("unreadable"), std::vector<std::string>{"pieces.png"});
}

// Without its media a good recording is not found out of step: the replay
// refuses, and says what is missing.
TEST(ReplayMedia, AReplayWithoutTheMediaIsRefused)
{
    struct {
        const char* media;   // the folder's media: none, or all but one file
        const char* says;
    } cases[] = {
        {nullptr, "no media directory in "},
        {"pieces.png", "lacks pieces.png: a replay needs every file"},
        {"klob-theme.ogg", "lacks klob-theme.ogg: a replay needs every file"},
    };
    for (const auto& c : cases) {
        std::string folder = std::string("folder-") + (c.media ? c.media : "none");
        std::filesystem::create_directory(folder);
        if (c.media)
            media_without(folder + "/media", c.media);
        for (const char* mode : {"--check", "--dump-at"}) {
            std::vector<std::string> args = {"--replay", KEPT, mode};
            if (std::string(mode) == "--dump-at")
                args.push_back("end");
            GameProcess replay(args, folder, folder + mode);
            EXPECT_EQ(replay.Wait(60000), 2) << folder << " " << mode << ": " << replay.Out();
            EXPECT_NE(replay.Err().find(c.says), std::string::npos) << replay.Err();
            EXPECT_EQ(replay.Out(), "");
        }
    }
    GameProcess whole({"--replay", KEPT, "--check"}, ".", "whole");
    EXPECT_EQ(whole.Wait(60000), 0) << whole.Err();
}

// A file larger than any recording is refused on its size, before a byte
// of it is read.
TEST(ReplayFile, AHugeFileIsRefusedUnread)
{
    FILE* f = fopen("huge.klobrec", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), (off_t)REC_MAX_FILE + 1), 0);   // sparse: no disk
    fclose(f);
    GameProcess replay({"--replay", "huge.klobrec", "--check"}, ".", "huge");
    EXPECT_EQ(replay.Wait(60000), 2);
    EXPECT_EQ(replay.Err(), "klob: cannot read huge.klobrec: too large for a recording\n");
    // Reading it would hold the whole limit at least.
    EXPECT_LT(replay.PeakKb(), (long)REC_MAX_FILE / 1024 / 2) << "kilobytes held at once";
}
