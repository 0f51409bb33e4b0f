/*
 * Writes a running session to a file as it is played, passing every clock reading, seed and answer
 * through unchanged. Arm installs the clock tap and the hooks; Start notes the seed and settings;
 * Clock, Event and Answer gather one frame, which FrameEnd hands to the encoder, writing a block
 * when enough has built up. End adds the last block and the end record. A failed write goes
 * through Stop to Disarm, which closes the file and takes the tap and hooks away, so callers of
 * Write must return on false.
 */
#ifndef __EMSCRIPTEN__

#include "replay/record.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include "core/ticks.h"
#include "replay/dump.h"
#include "session/session.h"

namespace {

Recorder recorder;

Uint32 record_tap(Uint32 t)
{
    recorder.Clock(t);
    return t;
}

// The settings file as ReadConfig is about to read it; false when there is
// none to read.
bool read_config(std::string& out)
{
    FILE* f = fopen("klob-config", "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0 && out.size() < (1u << 20))
        out.append(buf, n);
    fclose(f);
    return true;
}

// The session's hooks while the recorder is armed.
unsigned recorded_start(unsigned seed)
{
    recorder.Start(seed);
    return seed;
}

void recorded_event(const SDL_Event& e)
{
    recorder.Event(e);
}

bool recorded_answer(bool live)
{
    recorder.Answer(live);
    return live;
}

void recorded_frame_end()
{
    recorder.FrameEnd(*recorder.Shell());
}

void recorded_end()
{
    recorder.End(*recorder.Shell());
}

const SessionHooks RECORDING = {recorded_start,  nullptr,            recorded_event,
                                recorded_answer, recorded_frame_end, recorded_end};

}  // namespace

Recorder& session_recorder()
{
    return recorder;
}

void Recorder::Arm(const std::string& file)
{
    path = file;
    armed = true;
    ticks_seam::tap = record_tap;
    session_attach(&RECORDING);
}

void Recorder::Disarm()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
    armed = false;
    // Taken away only if still the recorder's own, so that a tap or hooks installed since by
    // someone else stay in place.
    if (ticks_seam::tap == record_tap)
        ticks_seam::tap = nullptr;
    if (session_attached() == &RECORDING)
        session_attach(nullptr);
    ClearFrame();
}

void Recorder::ClearFrame()
{
    runs.clear();
    events.clear();
    eventCount = 0;
    answers.clear();
}

void Recorder::Stop(const char* why)
{
    printf("Recording stopped: %s: %s\n", path.c_str(), why);
    Disarm();
}

bool Recorder::Write(const std::string& bytes)
{
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is tried again.
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Stop(n < 0 ? strerror(errno) : "nothing written");
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

void Recorder::Start(Uint32 startSeed)
{
    if (!armed)
        return;
    if (fd >= 0)
        close(fd);
    fd = -1;
    frame = 0;
    // A fresh encoder also sets its last clock reading back to 0, where the reader starts. Clock
    // readings gathered since Arm are kept and go into the first frame.
    encoder = RecEncoder();
    seed = startSeed;
    config.clear();
    hasConfig = read_config(config);
    started = true;
}

void Recorder::Create(bool audio)
{
    started = false;
    // The header goes to a new file first; once it is whole, the new file
    // takes the old one's name.
    std::string temp = path + ".XXXXXX";
    // mkstemp fills in the X's in place, so it needs a writable, null-terminated copy of the name.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int f = mkstemp(name.data());
    if (f < 0) {
        printf("Not recording: cannot write %s: %s\n", path.c_str(), strerror(errno));
        Disarm();
        return;
    }
    // mkstemp makes the file private to its owner; this gives it the mode an ordinary new file
    // would have, 0644 under a umask of 022. The umask can be read only by setting it, hence the
    // second call.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(f, 0666 & ~mask);
    fd = f;
    if (!Write(RecEncoder::Header(seed, hasConfig ? &config : nullptr, audio))) {
        unlink(name.data());
        return;
    }
    if (rename(name.data(), path.c_str()) != 0) {
        unlink(name.data());
        Stop(strerror(errno));
    }
}

void Recorder::Clock(Uint32 t)
{
    // A count at its maximum starts a new run, as one more would wrap it to 0, which the reader
    // refuses.
    if (!runs.empty() && runs.back().value == t && runs.back().count != 0xFFFFFFFFu)
        runs.back().count++;
    else
        runs.push_back(ClockRun{t, 1});
}

void Recorder::Event(const SDL_Event& e)
{
    RecEncoder::PutEvent(events, e);
    eventCount++;
}

void Recorder::Answer(bool a)
{
    answers.push_back(a ? 1 : 0);
}

void Recorder::FrameEnd(GameShell& g)
{
    if (started)
        Create(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0);
    if (fd < 0) {
        ClearFrame();
        return;
    }
    frame++;
    Uint64 digest = 0;
    // Frames are counted from 1, so digests fall on 16, 32, 48 and so on, the same numbers the
    // player reports.
    bool due = frame % REC_DIGEST_EVERY == 0;
    if (due)
        digest = state_digest(g);
    encoder.Frame(runs, eventCount, events, answers, due ? &digest : nullptr);
    ClearFrame();
    if (encoder.BlockFrames() >= REC_BLOCK_FRAMES || encoder.BlockBytes() >= 32768)
        Write(encoder.TakeBlock());
}

void Recorder::End(GameShell& g)
{
    // A session that ends before its first frame does still gets a file: a header and an end
    // record of 0 frames.
    if (started)
        Create(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0);
    if (fd >= 0) {
        // The reader refuses a block without frames, so an empty one is not written.
        if (encoder.BlockFrames() > 0 && !Write(encoder.TakeBlock()))
            return;
        if (!Write(RecEncoder::End(frame, state_digest(g))))
            return;
        close(fd);
        fd = -1;
    }
    // What was gathered since the last FrameEnd is dropped, not written as a frame. The recorder
    // stays armed for the next Start.
    ClearFrame();
}

#endif
