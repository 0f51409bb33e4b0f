// Playing a recording back through the real shell: in the window at the
// recorded pace, or headless to check it or to show the state at a frame.
#ifndef KLOB_REPLAY_H
#define KLOB_REPLAY_H

#include <string>

struct ReplayArgs {
    std::string file;
    bool check = false;
    bool dump = false;
    long dumpAt = -1;   // -1: the end
};

// Plays the file as asked; returns the exit status: 0 kept in step (or the
// state was shown), 1 out of step, 2 the file cannot be played.
int replay_run(const ReplayArgs& a);

#endif
