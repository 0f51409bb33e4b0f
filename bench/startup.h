// Start-up to the first title frame, measured on a fresh process each time:
// the benchmark program runs itself as the game would start, from exec to
// the flip of the first title frame.
#ifndef KLOB_BENCH_STARTUP_H
#define KLOB_BENCH_STARTUP_H

// When argv asks for the start-up run, does it and ends the process: SDL,
// start-up and the first title frame, then one byte on the start-up pipe.
// Returns at once otherwise.
void startup_child_if_asked(int argc, char** argv);

// Starts the program in its start-up run in the current working directory
// and environment, and waits for the first title frame. Nanoseconds from
// before the spawn to the byte on the pipe, or a negative value on failure.
double time_startup();

#endif
