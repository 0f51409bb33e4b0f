// The frame cost of recording (make bench-record, part of make bench): the
// busy game of the frame benchmarks, played in rounds with and without the
// recorder, a mouse move each frame; then the recorder's own work at the
// end of a frame and the bytes a frame takes in the file.
#include <SDL.h>

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/ticks.h"
#include "klob/klob.h"
#include "media/media.h"
#include "replay/record.h"
#include "scene.h"
#include "session/session.h"

namespace {

const int ROUNDS = 9;
const int FRAMES = 1200;

using Clock = std::chrono::steady_clock;

double us_since(Clock::time_point t)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

void push_motion(int i)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = (Sint16)(i % 7 - 3);
    e.motion.yrel = (Sint16)(i % 5 - 2);
    SDL_PushEvent(&e);
}

// Mean microseconds of a frame over FRAMES frames; endUs gets the time the
// frame ends spent (the recorder's part), worst the longest of them.
double round_us(GameShell& g, SceneSnapshot& busy, double& endUs, double& worst)
{
    endUs = 0;
    auto start = Clock::now();
    for (int i = 0; i < FRAMES; i++) {
        if (i % SCENE_CYCLE == 0)
            busy.Restore(g);
        push_motion(i);
        ticks_advance(SCENE_FRAME_MS);
        scene_step(g);
        scene_flip(g);
        auto end = Clock::now();
        session_frame_end();
        double us = us_since(end);
        endUs += us;
        // (the first frame of a recording makes its file)
        if (i > 0)
            worst = std::max(worst, us);
    }
    endUs /= FRAMES;
    return us_since(start) / FRAMES;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    scene_environment();
    GameShell g;
    scene_start(g);
    scene_play(g);
    SceneSnapshot busy(g);
    double endUs = 0, worst = 0, ignored = 0;
    round_us(g, busy, endUs, ignored);   // warm up

    std::string file = scene_dir() + "/bench.klobrec";
    std::vector<double> off, on, ends;
    for (int r = 0; r < ROUNDS; r++) {
        off.push_back(round_us(g, busy, endUs, ignored));
        session_recorder().Arm(file);
        session_recorder().SetShell(&g);
        session_recorder().Start(SCENE_SEED);
        on.push_back(round_us(g, busy, endUs, worst));
        ends.push_back(endUs);
        if (r < ROUNDS - 1)
            session_recorder().Disarm();
    }
    session_recorder().End(g);
    session_recorder().Disarm();
    struct stat st;
    long bytes = stat(file.c_str(), &st) == 0 ? (long)st.st_size : 0;
    // The file holds the last round.
    double perFrame = (double)bytes / FRAMES;

    double a = median(off), b = median(on);
    printf("record bench: a busy play frame (tick, drawing, flip) over %d rounds of %d frames\n",
           ROUNDS, FRAMES);
    printf("  without recording %8.1f us\n", a);
    printf("  with recording    %8.1f us  (%+.1f us, %+.2f%% of the frame, %.3f%% of 16.7 ms)\n", b,
           b - a, 100.0 * (b - a) / a, 100.0 * (b - a) / 16667.0);
    printf("  the recorder at a frame's end: %.2f us on average, %.1f us at most (a block "
           "written, a digest)\n",
           median(ends), worst);
    printf("  %.1f bytes a frame in the file: 10 minutes at 60 frames a second would take "
           "%.0f KB\n",
           perFrame, perFrame * 36000 / 1024);
    Mix_HaltMusic();
    shell_shutdown(g);
    return 0;
}
