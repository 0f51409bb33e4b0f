// Playing a recording back through the real shell: in the window at the
// recorded pace, or headless to check it or to show the state at a frame.
#ifndef KLOB_REPLAY_H
#define KLOB_REPLAY_H

#include <SDL.h>

#include <string>

#include "klob/recfile.h"

struct GameShell;

// What the replay's frames take from the recording in place of the clock,
// the event queue and the outside answers, and how they compare with the
// recorded digests.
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

    // The first frame whose state differed from its digest; 0 for none.
    Uint32 FirstMismatch() const { return mismatch; }
    Uint32 LastDigestFrame() const { return lastDigest; }
    // The first frame that asked for more or fewer clock readings, events or
    // answers than it had; 0 for none.
    Uint32 FirstUneven() const { return uneven; }

private:
    Recording rec;
    Uint32 frame = 0;
    Uint32 run = 0, inRun = 0, event = 0, answer = 0;   // used in this frame
    Uint32 last = 0;                                    // last reading given
    Uint32 mismatch = 0, lastDigest = 0, uneven = 0;

    void Uneven();
};

struct ReplayArgs {
    std::string file;
    bool check = false;
    bool dump = false;
    long dumpAt = -1;   // -1: the end
};

// The player of the replay running, or null.
Player* replay_player();

// Plays the file as asked; returns the exit status: 0 kept in step (or the
// state was shown), 1 out of step, 2 the file cannot be played.
int replay_run(const ReplayArgs& a);

#endif
