// Playing a recording back through the real shell: in the window at the
// recorded pace, or headless to check it or to show the state at a frame.
#ifndef KLOB_REPLAY_H
#define KLOB_REPLAY_H

#include <string>
#include <vector>

struct ReplayArgs {
    std::string file;
    bool check = false;
    bool dump = false;
    long dumpAt = -1;   // -1: the end
};

// Plays the file as asked, with the media in the working directory;
// returns the exit status: 0 kept in step (or the state was shown), 1 out
// of step, 2 the file cannot be played or a file of the media is missing.
int replay_run(const ReplayArgs& a);

// The files of the game's media that the directory dir lacks (or that
// cannot be read there).
std::vector<std::string> missing_media(const std::string& dir);

#endif
