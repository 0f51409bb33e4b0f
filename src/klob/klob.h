// The game shell: start-up, the frame loop, the screens, shut-down.
#ifndef KLOB_KLOB_H
#define KLOB_KLOB_H

#include "klob/shell.h"

// Starts SDL; prints the error and exits with status 1 when it cannot.
void start_sdl();
// Creates the objects, opens the display and audio, prepares the first frame.
void shell_startup(GameShell& g);
// The current screen's step: it draws the screen and handles the events.
void screen_step(GameShell& g);
// One pass of the loop: the screen's step, the flip, the frame times.
void shell_frame(GameShell& g);
// The end of every frame, shown or not: the frame times move on and the
// session (a recording or a replay) sees the frame's state.
void shell_frame_end(GameShell& g);
// Stops the music, saves the settings, releases everything shell_startup made.
void shell_shutdown(GameShell& g);
// Hands the console back to its menu program: changes into dir and replaces
// the process with program. Returns 0 when that program cannot be run.
int hand_over_to_menu(const char* dir, const char* program);

#endif
