// What a replay's frames take from the recording in place of the clock,
// the event queue and the outside answers, and how their states compare
// with the recorded digests.
#ifndef KLOB_REPLAY_PLAYER_H
#define KLOB_REPLAY_PLAYER_H

#include <SDL.h>

#include "replay/recfile.h"

struct GameShell;

class Player {
public:
    void Load(const Recording& r);
    const Recording& Rec() const { return rec; }
    Uint32 Frame() const { return frame; }            // frames played
    Uint32 Frames() const { return (Uint32)rec.frames.size(); }

    Uint32 Clock(Uint32 live);
    bool Event(SDL_Event& e);
    bool Answer(bool live);
    // The frame has ended: its digest, when it has one, is compared.
    void FrameEnd(GameShell& g);
    // The shell whose state the session's frame ends compare: given before
    // its first frame.
    void SetShell(GameShell* g) { shell = g; }
    GameShell* Shell() const { return shell; }

    // The first frame whose state differed from its digest; 0 for none.
    Uint32 FirstMismatch() const { return mismatch; }
    Uint32 LastDigestFrame() const { return lastDigest; }
    // The first frame that asked for more or fewer clock readings, events or
    // answers than it had; 0 for none.
    Uint32 FirstUneven() const { return uneven; }

private:
    Recording rec;
    GameShell* shell = nullptr;
    Uint32 frame = 0;
    Uint32 run = 0, inRun = 0, event = 0, answer = 0;   // used in this frame
    Uint32 last = 0;                                    // last reading given
    Uint32 mismatch = 0, lastDigest = 0, uneven = 0;

    void Uneven();
};

// Makes p the running replay's player, the source of the clock and of the
// session's events and answers; null gives them back.
void replay_attach(Player* p);

#endif
