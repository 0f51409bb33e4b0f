// A game in full swing, the same on every run, for the frame benchmarks and
// the instruction count: the real shell, the real media, a headless 16-bit
// screen and the stopped test clock.
#ifndef KLOB_PERF_SCENE_H
#define KLOB_PERF_SCENE_H

#include <SDL.h>

#include <string>

#include "klob/klob.h"

enum {
    SCENE_FRAME_MS = 16,   // one frame at 60 frames a second
    SCENE_CYCLE = 16,      // frames played from the snapshot before it is put back
    SCENE_SEED = 7
};

// Headless drivers, and a scratch working directory holding a link to the
// generated media and a settings file for a windowed 16-bit screen. Call
// before SDL starts; the directory is removed at exit.
void scene_environment();

// The scratch directory made by scene_environment.
const std::string& scene_dir();

// SDL, start-up at tick 1000 and a fixed random seed.
void scene_start(GameShell& g);

// From the title screen into a busy game: the ball in flight, the lower
// half of the well filled, one completed row flashing, a score popup and a
// rule message on show.
void scene_play(GameShell& g);

// The current screen's step at the clock's current reading: for the play
// screen the tick and its drawing.
void scene_step(GameShell& g);

// The rest of a pass of the frame loop: the flip and the frame times.
void scene_flip(GameShell& g);

// One pass of the frame loop: shell_frame without the desktop's pacing,
// which would wait for the display.
void scene_frame(GameShell& g);

// Moves the clock on by ms, then one frame.
void scene_advance(GameShell& g, Uint32 ms = SCENE_FRAME_MS);

// The moving parts of a game: the well, both pieces, the paddles, the ball,
// the current rules and their clock, the labels' texts, the shell's fields,
// the clock and the random generator's seed.
class SceneSnapshot {
public:
    explicit SceneSnapshot(GameShell& g);
    ~SceneSnapshot();
    void Restore(GameShell& g);

private:
    struct Saved;
    Saved* saved;
    SceneSnapshot(const SceneSnapshot&) = delete;
    SceneSnapshot& operator=(const SceneSnapshot&) = delete;
};

#endif
