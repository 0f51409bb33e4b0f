/*
 * Decodes the bytes, checks that the decoded tables agree with each other, then encodes them again
 * and decodes the result to compare the two. A frame holds only positions and counts into shared
 * lists of clock runs, events and answers, so the consistency check has to pass before the
 * rewriting, which slices those lists unchecked. The checks return an empty string for success,
 * and the first failure ends the run.
 */
#include "replay_check_input.h"

#include "replay/recfile.h"

namespace {

// Events are compared in this encoded form, since SDL_Event is a union and bytes outside the
// member in use carry no meaning.
std::string event_bytes(const SDL_Event& e)
{
    std::string s;
    RecEncoder::PutEvent(s, e);
    return s;
}

std::string frames_consistent(const Recording& r)
{
    Uint32 runs = 0, events = 0, answers = 0;
    // Running totals give where each frame must start: after frames of 2 and 3 runs the next needs
    // runAt 5, or the list must hold exactly 5 if none follows.
    for (const RecFrame& f : r.frames) {
        if (f.runAt != runs || f.eventAt != events || f.answerAt != answers)
            return "a frame does not start where the one before ended";
        runs += f.runCount;
        events += f.eventCount;
        answers += f.answerCount;
    }
    if (runs != r.runs.size() || events != r.events.size() || answers != r.answers.size())
        return "the frames do not account for everything read";
    for (const ClockRun& run : r.runs)
        if (run.count == 0)
            return "an empty run of clock readings";
    for (Uint8 a : r.answers)
        if (a > 1)
            return "an answer that is neither yes nor no";
    return "";
}

std::string rewrite(const Recording& r)
{
    std::string out = RecEncoder::Header(r.seed, r.hasConfig ? &r.config : nullptr, r.audio);
    RecEncoder enc;
    for (const RecFrame& f : r.frames) {
        std::vector<ClockRun> runs(r.runs.begin() + f.runAt, r.runs.begin() + f.runAt + f.runCount);
        std::string events;
        for (Uint32 i = 0; i < f.eventCount; i++)
            RecEncoder::PutEvent(events, r.events[f.eventAt + i]);
        std::vector<Uint8> answers(r.answers.begin() + f.answerAt,
                                   r.answers.begin() + f.answerAt + f.answerCount);
        enc.Frame(runs, f.eventCount, events, answers, f.hasDigest ? &f.digest : nullptr);
        // A block is taken once it holds REC_BLOCK_FRAMES frames; the shorter remainder is taken
        // after the loop, and only if there is one.
        if (enc.BlockFrames() >= REC_BLOCK_FRAMES)
            out += enc.TakeBlock();
    }
    if (enc.BlockFrames() > 0)
        out += enc.TakeBlock();
    // Left out for a recording that was cut short, so that the second reading can be held to the
    // status of the first.
    if (r.ended)
        out += RecEncoder::End((Uint32)r.frames.size(), r.endDigest);
    return out;
}

std::string same(const Recording& a, const Recording& b)
{
    if (a.seed != b.seed || a.hasConfig != b.hasConfig || a.config != b.config ||
        a.audio != b.audio || a.gameVersion != b.gameVersion)
        return "the header reads back otherwise";
    if (a.ended != b.ended || a.endDigest != b.endDigest)
        return "the end reads back otherwise";
    // The sizes have to match before the loops below index both sides with one counter.
    if (a.frames.size() != b.frames.size() || a.runs.size() != b.runs.size() ||
        a.events.size() != b.events.size() || a.answers != b.answers)
        return "the frames read back otherwise";
    for (size_t i = 0; i < a.frames.size(); i++)
        if (a.frames[i].hasDigest != b.frames[i].hasDigest ||
            (a.frames[i].hasDigest && a.frames[i].digest != b.frames[i].digest))
            return "a digest reads back otherwise";
    for (size_t i = 0; i < a.runs.size(); i++)
        if (a.runs[i].value != b.runs[i].value || a.runs[i].count != b.runs[i].count)
            return "a clock reading reads back otherwise";
    for (size_t i = 0; i < a.events.size(); i++)
        if (event_bytes(a.events[i]) != event_bytes(b.events[i]))
            return "an event reads back otherwise";
    return "";
}

}  // namespace

std::string check_recording_input(const uint8_t* data, size_t size)
{
    Recording r;
    std::string why;
    RecStatus s = read_recording(data, size, r, why);
    if (s < REC_OK || s > REC_DAMAGED)
        return "a status out of range";
    if (s != REC_OK && why.empty())
        return "a file refused or cut short without a reason";
    // From this status up there is no recording to compare, and having given a reason is enough.
    if (s >= REC_NOT_RECORDING)
        return "";
    if (r.ended != (s == REC_OK))
        return "a whole recording without its end, or the other way round";
    std::string broken = frames_consistent(r);
    if (!broken.empty())
        return broken;
    std::string again = rewrite(r);
    Recording back;
    RecStatus s2 = read_recording((const Uint8*)again.data(), again.size(), back, why);
    if (s2 != s)
        return "written out again, it reads with another status: " + why;
    return same(r, back);
}
