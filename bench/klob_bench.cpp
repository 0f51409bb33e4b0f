// The frame and its parts against the floor: one blit of the whole 320x240
// background, as the game holds it, onto the 16-bit screen. Everything runs
// the real code on the real media, headless, with the test clock moved by
// hand a frame at a time.
#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "floor_reporter.h"
#include "klob/klob.h"
#include "klob/screens.h"
#include "media/media.h"
#include "scene.h"
#include "startup.h"

static GameShell shell;
static SceneSnapshot* busy;   // the busy game every benchmark starts from

static void floor_blit(benchmark::State& state)
{
    SDL_Surface* screen = shell.screen;
    for (auto _ : state) {
        SDL_Rect at = {0, 0, 0, 0};
        benchmark::DoNotOptimize(SDL_BlitSurface(back, nullptr, screen, &at));
    }
}

// The same blit with the background held with an alpha channel, as images
// were held before opaque ones lost it: the floor the budgets were set on.
static void alpha_blit(benchmark::State& state)
{
    SDL_Surface* screen = shell.screen;
    SDL_Surface* alpha = SDL_DisplayFormatAlpha(back);
    for (auto _ : state) {
        SDL_Rect at = {0, 0, 0, 0};
        benchmark::DoNotOptimize(SDL_BlitSurface(alpha, nullptr, screen, &at));
    }
    SDL_FreeSurface(alpha);
}

// Frames of the busy game, put back every SCENE_CYCLE frames so the game
// stays as busy (the flash never ends, the well never fills). The tick and
// its drawing, and with flip the flip that ends the frame too.
static void play_frames(benchmark::State& state, bool flip)
{
    busy->Restore(shell);
    int played = 0;
    for (auto _ : state) {
        if (played == SCENE_CYCLE) {
            state.PauseTiming();
            busy->Restore(shell);
            played = 0;
            state.ResumeTiming();
        }
        ticks_advance(SCENE_FRAME_MS);
        scene_step(shell);
        if (flip)
            scene_flip(shell);
        played++;
    }
    if (shell.state != PLAY_SCREEN)
        state.SkipWithError("the scene left the play screen");
    busy->Restore(shell);
}

static void play_frame(benchmark::State& state)
{
    play_frames(state, false);
}

static void play_frame_flip(benchmark::State& state)
{
    play_frames(state, true);
}

// The flip of a drawn play screen.
static void flip(benchmark::State& state)
{
    for (auto _ : state)
        SDL_Flip(shell.screen);
}

// A menu screen over the paused game, its step without the flip; its idle
// clock is held back so that it never turns to the high-score tables.
static void menu_screen_frame(benchmark::State& state, int screen)
{
    busy->Restore(shell);
    shell.state = screen;
    for (auto _ : state) {
        shell.screenTimer = get_ticks();
        ticks_advance(SCENE_FRAME_MS);
        scene_step(shell);
    }
    if (shell.state != screen)
        state.SkipWithError("the screen changed");
    busy->Restore(shell);
}

static void title_frame(benchmark::State& state)
{
    menu_screen_frame(state, TITLE_SCREEN);
}

static void option_frame(benchmark::State& state)
{
    menu_screen_frame(state, OPTION_SCREEN);
}

// The half-full well with its flashing row; the clock stands still, so the
// flash goes on.
static void bucket_draw(benchmark::State& state)
{
    busy->Restore(shell);
    for (auto _ : state)
        benchmark::DoNotOptimize(shell.bucket->Draw(shell.screen));
    busy->Restore(shell);
}

// One ball step of a frame's length, from the busy game.
static void ball_move(benchmark::State& state)
{
    busy->Restore(shell);
    int moved = 0;
    for (auto _ : state) {
        if (moved == SCENE_CYCLE) {
            state.PauseTiming();
            busy->Restore(shell);
            moved = 0;
            state.ResumeTiming();
        }
        ticks_advance(SCENE_FRAME_MS);
        benchmark::DoNotOptimize(
            shell.ball->Move(shell.paddle, shell.bucket, shell.tetrad, shell.nextTetrad, shell.opt));
        moved++;
    }
    busy->Restore(shell);
}

// A T piece turning round and round above the stack.
static void tetrad_rotate(benchmark::State& state)
{
    busy->Restore(shell);
    Tetrad piece;
    piece.Init(5);
    for (int i = 0; i < 4; i++)
        piece.MoveDown(shell.bucket);
    bool turned = true;
    for (auto _ : state)
        turned = piece.Rotate(shell.bucket, true) && turned;
    if (!turned)
        state.SkipWithError("the piece could not turn");
}

static void menu_draw(benchmark::State& state)
{
    for (auto _ : state)
        shell.mainMenu->Draw(shell.screen);
}

static void draw_bg_full(benchmark::State& state)
{
    busy->Restore(shell);
    for (auto _ : state)
        draw_bg(true, shell.screen, shell.opt);
}

// Saving and reading back the settings file of the scratch directory.
static void config_write_read(benchmark::State& state)
{
    Option settings;
    settings.ReadConfig();
    bool ok = true;
    for (auto _ : state) {
        ok = settings.WriteConfig() && ok;
        ok = settings.ReadConfig() && ok;
    }
    if (!ok)
        state.SkipWithError("the settings file could not be written or read");
}

static void startup(benchmark::State& state)
{
    for (auto _ : state) {
        double ns = time_startup();
        if (ns < 0) {
            state.SkipWithError("the start-up run failed");
            break;
        }
        state.SetIterationTime(ns / 1e9);
    }
}

static const char FLOOR[] = "floor: background blit";
static const char PLAY[] = "play frame";
static const char STARTUP[] = "start-up to title frame";

static void register_all()
{
    using benchmark::RegisterBenchmark;
    // the floor first: every later figure is given as a ratio to it
    RegisterBenchmark(FLOOR, floor_blit);
    RegisterBenchmark("background blit held with alpha", alpha_blit);
    RegisterBenchmark(PLAY, play_frame);
    RegisterBenchmark("play frame with flip", play_frame_flip);
    RegisterBenchmark("SDL_Flip", flip);
    RegisterBenchmark("title frame", title_frame);
    RegisterBenchmark("option frame", option_frame);
    RegisterBenchmark("Bucket::Draw", bucket_draw);
    RegisterBenchmark("Ball::Move", ball_move);
    RegisterBenchmark("Tetrad::Rotate", tetrad_rotate);
    RegisterBenchmark("Menu::Draw", menu_draw);
    RegisterBenchmark("draw_bg(true)", draw_bg_full);
    RegisterBenchmark("WriteConfig+ReadConfig", config_write_read);
    RegisterBenchmark(STARTUP, startup)->UseManualTime()->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}

int main(int argc, char** argv)
{
    startup_child_if_asked(argc, argv);

    // The game prints a line on some frames; the report keeps the real
    // standard output, the game gets /dev/null.
    fflush(stdout);
    int report = fcntl(1, F_DUPFD_CLOEXEC, 10);
    int null = open("/dev/null", O_WRONLY);
    if (report < 0 || null < 0 || dup2(null, 1) < 0)
        return 2;
    close(null);
    __gnu_cxx::stdio_filebuf<char> reportBuf(report, std::ios::out);
    std::ostream reportOut(&reportBuf);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    scene_environment();
    scene_start(shell);
    scene_play(shell);
    busy = new SceneSnapshot(shell);

    register_all();
    FloorReporter reporter(FLOOR, {{PLAY, 3.0, 0}, {STARTUP, 0, 150}},
                           isatty(report) ? FloorReporter::OO_ColorTabular
                                          : FloorReporter::OO_Tabular);
    reporter.SetOutputStream(&reportOut);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    delete busy;
    Mix_HaltMusic();
    shell_shutdown(shell);
    return 0;
}
