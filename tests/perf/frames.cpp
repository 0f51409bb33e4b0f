// The busy game of the frame benchmarks, played under callgrind with only
// the measured stretch counted: "play" counts the tick and drawing of each
// frame, "flip" the flip that ends each of those frames, "floor" a blit of
// the background onto the screen, which the frame is compared with.
//
//   klob_perf_frames play|flip|floor COUNT
//
// Run under valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no;
// outside valgrind the markers do nothing and the program only plays. Under
// qemu with the counting plugin (tools/qemu-count), KLOB_COUNT_MARKS=1 sets
// the plugin's marks around the same stretches.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers (a cross build) the markers do nothing.
#define CALLGRIND_TOGGLE_COLLECT ((void)0)
#define CALLGRIND_START_INSTRUMENTATION ((void)0)
#define CALLGRIND_STOP_INSTRUMENTATION ((void)0)
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "count_mark.h"

#include "klob/klob.h"
#include "media/media.h"
#include "scene.h"

static bool plugin_marks;

// Runs f, counted by callgrind or the qemu plugin when on is true.
template <class F>
static void counted(bool on, F f)
{
    if (on) {
        if (plugin_marks)
            syscall(KLOB_COUNT_SYSCALL, 1);
        CALLGRIND_TOGGLE_COLLECT;
    }
    f();
    if (on) {
        CALLGRIND_TOGGLE_COLLECT;
        if (plugin_marks)
            syscall(KLOB_COUNT_SYSCALL, 0);
    }
}

int main(int argc, char** argv)
{
    enum Mode { PLAY, FLIP, FLOOR };
    static const char* const MODES[] = {"play", "flip", "floor"};
    int mode = -1;
    for (int m = PLAY; argc == 3 && m <= FLOOR; m++)
        if (strcmp(argv[1], MODES[m]) == 0)
            mode = m;
    int count = argc == 3 ? atoi(argv[2]) : 0;
    if (mode < 0 || count <= 0) {
        fprintf(stderr, "usage: %s play|flip|floor COUNT\n", argv[0]);
        return 2;
    }

    const char* marks = getenv("KLOB_COUNT_MARKS");
    plugin_marks = marks && strcmp(marks, "1") == 0;
    scene_environment();
    GameShell g;
    scene_start(g);
    scene_play(g);
    SceneSnapshot busy(g);
    // one cycle first, so that the counted frames find what SDL makes on
    // first use (the blit mappings between surfaces) already made
    for (int i = 0; i < SCENE_CYCLE; i++)
        scene_advance(g);
    busy.Restore(g);

    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < count; i++) {
        if (mode == FLOOR) {
            counted(true, [&] {
                SDL_Rect at = {0, 0, 0, 0};
                SDL_BlitSurface(back, nullptr, g.screen, &at);
            });
            continue;
        }
        if (i > 0 && i % SCENE_CYCLE == 0)
            busy.Restore(g);
        ticks_advance(SCENE_FRAME_MS);
        counted(mode == PLAY, [&] { scene_step(g); });
        counted(mode == FLIP, [&] { scene_flip(g); });
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    int failed = mode != FLOOR && g.state != PLAY_SCREEN;
    if (failed)
        fprintf(stderr, "the scene left the play screen\n");
    Mix_HaltMusic();
    shell_shutdown(g);
    return failed;
}
