/*
 * Feeds a loaded recording back into a running session. replay_attach puts the player behind the
 * clock tap and the session's hooks, so that clock readings, events and answers are drawn in order
 * from the current frame's slice of the recording; FrameEnd moves on to the next slice. Load and
 * SetShell have to come before the first frame, since the hooks use the recorded seed and the
 * shell. Past the last frame the clock stands still, no events come and live answers pass through.
 */
#ifndef __EMSCRIPTEN__

#include "replay/player.h"

#include "core/ticks.h"
#include "replay/dump.h"
#include "session/session.h"

namespace {

Player* playing = nullptr;

Uint32 play_tap(Uint32 live)
{
    return playing ? playing->Clock(live) : live;
}

// The session's hooks while a player is attached.
unsigned played_start(unsigned)
{
    return playing->Rec().seed;
}

bool played_event(SDL_Event& e)
{
    return playing->Event(e);
}

bool played_answer(bool live)
{
    return playing->Answer(live);
}

void played_frame_end()
{
    playing->FrameEnd(*playing->Shell());
}

const SessionHooks PLAYING = {played_start,  played_event,     nullptr,
                              played_answer, played_frame_end, nullptr};

}  // namespace

void replay_attach(Player* p)
{
    playing = p;
    ticks_seam::tap = p ? play_tap : nullptr;
    if (p)
        session_attach(&PLAYING);
    else if (session_attached() == &PLAYING)
        session_attach(nullptr);
}

void Player::Load(const Recording& r)
{
    rec = r;
    frame = run = inRun = event = answer = 0;
    mismatch = lastDigest = uneven = 0;
    last = rec.runs.empty() ? 0 : rec.runs[0].value;
}

void Player::Uneven()
{
    if (!uneven)
        uneven = frame + 1;
}

Uint32 Player::Clock(Uint32)
{
    if (frame >= rec.frames.size())
        return last;
    const RecFrame& f = rec.frames[frame];
    if (run >= f.runCount) {
        Uneven();
        return last;
    }
    const ClockRun& r = rec.runs[f.runAt + run];
    last = r.value;
    // Runs {100, 2} and {116, 1} give 100, 100, 116; a fourth call in that frame repeats 116 and
    // marks it uneven.
    if (++inRun >= r.count) {
        run++;
        inRun = 0;
    }
    return last;
}

bool Player::Event(SDL_Event& e)
{
    if (frame >= rec.frames.size())
        return false;
    const RecFrame& f = rec.frames[frame];
    // Not uneven: a loop that polls until the queue is empty ends on this false. Events left over
    // are caught in FrameEnd.
    if (event >= f.eventCount)
        return false;
    e = rec.events[f.eventAt + event++];
    return true;
}

bool Player::Answer(bool live)
{
    if (frame >= rec.frames.size())
        return live;
    const RecFrame& f = rec.frames[frame];
    if (answer >= f.answerCount) {
        Uneven();
        return live;
    }
    return rec.answers[f.answerAt + answer++] != 0;
}

void Player::FrameEnd(GameShell& g)
{
    if (frame >= rec.frames.size())
        return;
    const RecFrame& f = rec.frames[frame];
    if (run < f.runCount || event < f.eventCount || answer < f.answerCount)
        Uneven();
    // Counted before the digest is compared, so the frame numbers kept start at 1 and 0 can mean
    // none.
    frame++;
    run = inRun = event = answer = 0;
    if (f.hasDigest && !mismatch) {
        if (state_digest(g) == f.digest)
            lastDigest = frame;
        else
            mismatch = frame;
    }
}

#endif
