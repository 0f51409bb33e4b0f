// The game's command line: --record FILE, --no-record, or --replay FILE
// with --check or --dump-at FRAME|end; --help and --version.
#ifndef KLOB_REPLAY_CMDLINE_H
#define KLOB_REPLAY_CMDLINE_H

// Line-buffers standard output, then locks the folder and arms the
// recorder for a game, or runs a replay to its end, or answers --help and
// --version. Returns the exit status of all but a game: 0 for --help and
// --version, that of the replay, 1 when another game holds the folder, 2
// for a command line that is wrong; -1 for a game to be played (recording
// unless told not to).
int session_begin(int argc, char** argv);

#endif
