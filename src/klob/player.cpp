/*
 * Feeds a replay from a Recording, one frame at a time: while a player is attached, play_tap
 * answers clock readings from it, and Event and Answer hand out the frame's events and answers in
 * recorded order. FrameEnd moves on to the next frame and compares digests, so it must come after
 * everything the frame consumes.
 */
#ifndef __EMSCRIPTEN__

#include "klob/player.h"

#include "core/ticks.h"
#include "klob/dump.h"

namespace {

Player* playing = nullptr;

Uint32 play_tap(Uint32 live)
{
    return playing ? playing->Clock(live) : live;
}

}  // namespace

Player* replay_player()
{
    return playing;
}

void replay_attach(Player* p)
{
    playing = p;
    ticks_seam::tap = p ? play_tap : nullptr;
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
    // Kept as frame + 1, so that 0 can mean none.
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
    // A run of value 500 and count 3 answers three calls with 500 before the next run is used.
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
    frame++;
    run = inRun = event = answer = 0;
    // frame has already moved on, so the number kept counts from 1; after a first mismatch no
    // digest is compared.
    if (f.hasDigest && !mismatch) {
        if (state_digest(g) == f.digest)
            lastDigest = frame;
        else
            mismatch = frame;
    }
}

#endif
