// The game's command line: --record FILE, --no-record, or --replay FILE
// with --check or --dump-at FRAME|end.
#ifndef KLOB_CMDLINE_H
#define KLOB_CMDLINE_H

// Arms the recorder, or runs a replay to its end. Returns the exit status
// of a replay or of a command line that is wrong, -1 for a game to be
// played (recording unless told not to).
int session_begin(int argc, char** argv);

#endif
