// The soak: the real game shell, headless, frame by frame on the test clock,
// under seeded random input, with every invariant checked after every frame.
// Usage: klob_soak [--seed N] [--frames N] [--log FILE] [--record FILE | --no-record]
//                  [--require-coverage]
// A failure prints its seed and frame, the state of the game at that frame,
// and where the recording of the failing run is (the game started last,
// which klob --replay plays); the same arguments replay it exactly.
#include <SDL.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <deque>
#include <memory>
#include <sstream>
#include <string>

#include "config_invariants.h"
#include "core/ticks.h"
#include "klob/klob.h"
#include "replay/dump.h"
#include "replay/record.h"
#include "session/session.h"
#include "soak_checks.h"
#include "soak_coverage.h"
#include "soak_input.h"
#include "soak_scratch.h"
#include "soak_seams.h"

using namespace soak_seams;

// ------------------------------------------------------------------ the run

namespace {

// A frame that does not come back is a hang: the alarm names the seed and
// the frame, as a failure does.
const unsigned FRAME_LIMIT_S = 60;
char hangReport[640] = "SOAK FAILURE: hung before the first frame\n";

void on_hang(int)
{
    ssize_t ignored = write(2, hangReport, strlen(hangReport));
    (void)ignored;
    _exit(1);
}

struct Args {
    unsigned seed = 1;
    long frames = 50000;
    const char* log = "/dev/null";
    std::string record;   // empty: last-session.klobrec in the scratch directory
    bool recording = true;
    bool requireCoverage = false;
};

class Soak {
public:
    explicit Soak(const Args& a) : args(a), input(a.seed) {}
    int Run();

private:
    Args args;
    SoakInput input;
    std::unique_ptr<GameShell> g;
    Coverage coverage;
    long frame = 0;
    long restarts = 0;
    long probes = 0;
    int sameState = -1;
    long sameFrames = 0;
    std::deque<std::string> recent;   // the last frames, for the failure report

    void Start();
    void Fail(const std::string& what);
    void Frame(const std::vector<SDL_Event>& events, Uint32 step);
    void Restart();
    void Probe();
};

int queued_events()
{
    SDL_Event peek[32];
    int n = SDL_PeepEvents(peek, 32, SDL_PEEKEVENT, SDL_ALLEVENTS);
    return n < 0 ? 0 : n;
}

std::string describe(const SDL_Event& e)
{
    std::ostringstream s;
    switch (e.type) {
    case SDL_KEYDOWN: s << "down " << e.key.keysym.sym; break;
    case SDL_KEYUP: s << "up " << e.key.keysym.sym; break;
    case SDL_MOUSEMOTION: s << "motion " << e.motion.xrel << "," << e.motion.yrel; break;
    case SDL_MOUSEBUTTONDOWN: s << "mouse " << (int)e.button.button; break;
    case SDL_MOUSEBUTTONUP: s << "mouse up " << (int)e.button.button; break;
    case SDL_JOYAXISMOTION: s << "axis " << (int)e.jaxis.axis << "=" << e.jaxis.value; break;
    case SDL_JOYBUTTONDOWN: s << "joy " << (int)e.jbutton.button; break;
    case SDL_JOYBUTTONUP: s << "joy up " << (int)e.jbutton.button; break;
    default: s << "event " << (int)e.type; break;
    }
    return s.str();
}

void Soak::Start()
{
    startups++;
    g.reset(new GameShell());
    current = g.get();
    session_recorder().SetShell(g.get());
    shell_startup(*g);
}

void Soak::Fail(const std::string& what)
{
    fflush(stdout);
    fprintf(stderr, "SOAK FAILURE seed %u frame %ld: %s\n", args.seed, frame, what.c_str());
    fprintf(stderr, "last frames (frame: screen, clock step, events):\n");
    for (const std::string& line : recent)
        fprintf(stderr, "  %s\n", line.c_str());
    fprintf(stderr, "replay: klob_soak --seed %u --frames %ld\n", args.seed, frame);
    if (g) {
        fprintf(stderr, "the game at frame %ld:\n%s", frame, state_text(*g).c_str());
        // The recording ends with the failing frame's state.
        session_end();
    }
    if (session_recorder().Armed())
        fprintf(stderr, "recording of the failing run: %s\n"
                        "  klob --replay FILE --check, or --dump-at FRAME|end\n",
                session_recorder().Path().c_str());
    fflush(stderr);
    _exit(1);
}

void Soak::Frame(const std::vector<SDL_Event>& events, Uint32 step)
{
    frame++;
    std::ostringstream line;
    line << frame << ": screen " << g->state << ", +" << step << " ms";
    for (const SDL_Event& e : events) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
        line << ", " << describe(e);
    }
    recent.push_back(line.str());
    if (recent.size() > 24)
        recent.pop_front();

    snprintf(hangReport, sizeof(hangReport),
             "SOAK FAILURE seed %u frame %ld: the frame did not end within %u s\n"
             "replay: klob_soak --seed %u --frames %ld\n"
             "recording of the run up to about a second before: %s\n",
             args.seed, frame, FRAME_LIMIT_S, args.seed, frame,
             session_recorder().Armed() ? session_recorder().Path().c_str() : "none");
    alarm(FRAME_LIMIT_S);
    FrameBefore pre = before_frame(*g);
    ballSteps = BallSteps();
    ticks_advance(step);
    shell_frame(*g);
    std::string broken = frame_violation(pre, *g, ballSteps);
    if (flipStale)
        broken = "the frame flipped a surface that is not the display's";
    if (!broken.empty())
        Fail(broken);
    coverage.Note(*g);

    if (g->state == sameState) {
        sameFrames++;
    } else {
        sameState = g->state;
        sameFrames = 0;
    }
    if (g->quit)
        Restart();
}

// The loop has ended (q or "Quit"): the settings are saved at shut-down and
// a new start reads them back unchanged.
void Soak::Restart()
{
    restarts++;
    std::string saved = option_state(*g->opt, true);
    // The fade waits a second of wall time: only some shut-downs take it,
    // the others find the music stopped.
    quickExit = restarts % 8 != 1;
    session_end();
    shell_shutdown(*g);
    quickExit = false;
    std::string broken = file_violation(slurp("klob-config"));
    if (!broken.empty())
        Fail("klob-config saved at exit: " + broken);
    Start();
    std::string read = option_state(*g->opt);
    if (read != saved)
        Fail("settings after a restart differ:\nsaved " + saved + "\nread  " + read);
}

// Every screen can be left for the title screen: Escape, RETURN or any key,
// as the screen asks, within a few frames.
void Soak::Probe()
{
    if (g->state == TITLE_SCREEN)
        return;
    probes++;
    int from = g->state;
    for (int i = 0; i < 100; i++) {
        SDL_Event e;
        if (g->state == HIGHSCORE_SCREEN)
            e = soak_key(SDL_KEYDOWN, g->nameEntry ? SDLK_RETURN : SDLK_SPACE);
        else if (g->state == GAMEOVER_SCREEN)
            e = soak_key(SDL_KEYDOWN, SDLK_RETURN);
        else
            e = soak_key(SDL_KEYDOWN, SDLK_ESCAPE);
        Frame({e}, 16);
        if (g->state == TITLE_SCREEN)
            return;
    }
    std::ostringstream s;
    s << "screen " << from << " could not be left for the title screen in 100 frames "
      << "(now on screen " << g->state << ")";
    Fail(s.str());
}

int Soak::Run()
{
    seed = args.seed;
    ticks_set(1000);
    // Each seed starts from settings of its own.
    FILE* f = fopen("klob-config", "w");
    if (!f || fputs(input.StartConfig().c_str(), f) < 0 || fclose(f) != 0) {
        perror("soak: klob-config");
        return 2;
    }
    Start();
    auto began = std::chrono::steady_clock::now();
    while (frame < args.frames) {
        std::vector<SDL_Event> events;
        if (queued_events() < 16)
            events = input.Next(*g);
        Frame(events, input.NextStep());
        // A screen kept for long, and now and then any screen, must still
        // let the player out.
        if (sameFrames > 40000 || input.Below(5000) == 0)
            Probe();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    alarm(0);

    fprintf(stderr,
            "soak seed %u: %ld frames, %.0f s of game clock, %ld restarts, %ld exit probes, "
            "%.1f s (%.0f frames/s)\nvisited: %s\n",
            args.seed, frame, (get_ticks() - 1000) / 1000.0, restarts, probes, seconds,
            frame / (seconds > 0 ? seconds : 1), coverage.Seen().c_str());
    session_end();
    shell_shutdown(*g);
    g.reset();
    std::string missing = coverage.Missing();
    if (!missing.empty()) {
        fprintf(stderr, "not visited: %s\n", missing.c_str());
        if (args.requireCoverage) {
            fprintf(stderr, "SOAK FAILURE seed %u: screens not visited in %ld frames\n",
                    args.seed, frame);
            return 1;
        }
    }
    fprintf(stderr, "soak seed %u: ok\n", args.seed);
    return 0;
}

bool parse(int argc, char** argv, Args& a)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool more = i + 1 < argc;
        if (arg == "--seed" && more)
            a.seed = (unsigned)strtoul(argv[++i], nullptr, 10);
        else if (arg == "--frames" && more)
            a.frames = strtol(argv[++i], nullptr, 10);
        else if (arg == "--log" && more)
            a.log = argv[++i];
        else if (arg == "--record" && more)
            a.record = std::filesystem::absolute(argv[++i]).string();
        else if (arg == "--no-record")
            a.recording = false;
        else if (arg == "--require-coverage")
            a.requireCoverage = true;
        else
            return false;
    }
    return true;
}

// A scratch working directory whose media is the generated one; a run that
// passed removes it, a failed one leaves it to be looked at.
std::string scratchDir;

}  // namespace

int main(int argc, char** argv)
{
    Args args;
    if (!parse(argc, argv, args)) {
        fprintf(stderr,
                "usage: %s [--seed N] [--frames N] [--log FILE] [--record FILE | --no-record] "
                "[--require-coverage]\n",
                argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    scratchDir = enter_scratch_dir("klob-soak");
    if (scratchDir.empty()) {
        perror("soak: scratch directory");
        return 2;
    }
    fprintf(stderr, "soak: working in %s\n", scratchDir.c_str());
    // The game's own lines (a few every frame) go to the log.
    if (!freopen(args.log, "w", stdout)) {
        perror("soak: log");
        return 2;
    }
    signal(SIGALRM, on_hang);
    // Every start of the game records itself, as a player's does.
    if (args.recording)
        session_recorder().Arm(args.record.empty() ? scratchDir + "/last-session.klobrec"
                                                   : args.record);
    start_sdl();
    Soak soak(args);
    int rc = soak.Run();
    SDL_Quit();
    if (rc == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDir, ignored);
    }
    return rc;
}
