// The game's state as text, and a digest of it: what a replay compares and
// what a bug report shows.
#ifndef KLOB_REPLAY_DUMP_H
#define KLOB_REPLAY_DUMP_H

#include <SDL.h>

#include <string>

struct GameShell;

// Every value a game's course depends on, a line per part: the screen and
// flags, the clocks, score and counters, the rules, the piece and the
// preview with their blocks, the ball, the paddles, the main menu, and the
// well row by row (each cell's value). Runs that show the same text are in
// step.
std::string state_text(GameShell& g);
// A 64-bit FNV-1a hash of state_text.
Uint64 state_digest(GameShell& g);
// The name of a game state ("PLAY_SCREEN"), "?" for none.
const char* state_name(int state);

#endif
