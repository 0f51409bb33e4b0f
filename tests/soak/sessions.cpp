// Scripted sessions for the replay tests: the real shell, headless, on the
// test clock, led through a script whose moves within each screen come from
// the soak's input generator, and recorded as the game records itself.
// Usage: klob_sessions marathon|timed|options FILE [--seed N] [--no-record]
//   marathon  a marathon game with broken lines, played until the well overflows
//   timed     a two-minute game to its end, with a name entered for the table
//   options   every option menu and the controls screen, a key binding set
// Exits 0 with the recording in FILE (none with --no-record), 1 when the
// script did not get there; the last line gives the final state's digest.
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ticks.h"
#include "klob/klob.h"
#include "replay/dump.h"
#include "replay/record.h"
#include "session/session.h"
#include "soak_coverage.h"
#include "soak_input.h"
#include "soak_scratch.h"
#include "soak_seams.h"

namespace {

const long FRAME_LIMIT = 150000;

std::string scratch;

// The options session is done when all of these were seen.
const char* const OPTION_SIGHTS[] = {"options",         "controls",         "graphics menu",
                                     "music menu",      "rules menu",       "ball+stack menu",
                                     "ball+tetrad menu", "key setting"};

class Script {
public:
    Script(const std::string& k, unsigned seed) : kind(k), input(seed) {}

    std::string kind;
    SoakInput input;
    Coverage coverage;
    std::deque<int> keys;   // menu keys still to give, one a frame
    bool started = false;   // the game has been started
    bool played = false;    // the game has ended
    int bestLines = 0;      // the most lines a finished game broke
    int gameLines = 0;      // lines broken in the game running

    // After a frame; play tells whether it ran the play tick.
    void Count(GameShell& g, bool play)
    {
        if (play)
            gameLines += g.lines;
    }
    bool done = false;      // on the way out: q on the title screen

    // The events of the next frame.
    std::vector<SDL_Event> Next(GameShell& g);
    std::string Goal();

private:
    std::vector<SDL_Event> Play(GameShell& g);
    std::vector<SDL_Event> Menus(GameShell& g);
};

std::vector<SDL_Event> key(int sym)
{
    return {soak_key(SDL_KEYDOWN, sym), soak_key(SDL_KEYUP, sym)};
}

// The generator's play, without what would pause or leave the game.
std::vector<SDL_Event> Script::Play(GameShell& g)
{
    std::vector<SDL_Event> out;
    for (const SDL_Event& e : input.Next(g)) {
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_PRINT))
            continue;
        if (e.type == SDL_JOYBUTTONDOWN && e.jbutton.button == 6)
            continue;
        out.push_back(e);
    }
    return out;
}

// The generator on the menus, without q (it would end the session).
std::vector<SDL_Event> Script::Menus(GameShell& g)
{
    std::vector<SDL_Event> out;
    for (const SDL_Event& e : input.Next(g)) {
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_q)
            continue;
        out.push_back(e);
    }
    return out;
}

std::vector<SDL_Event> Script::Next(GameShell& g)
{
    if (!keys.empty()) {
        int k = keys.front();
        keys.pop_front();
        return key(k);
    }
    if (done)
        return g.state == TITLE_SCREEN ? key(SDLK_q) : key(SDLK_ESCAPE);
    if (kind == "options") {
        coverage.Note(g);
        if (Goal().empty()) {
            done = true;
            return {};
        }
        // A game started by the way is paused again.
        if (g.state == PLAY_SCREEN || g.state == GAMEOVER_SCREEN || g.state == HIGHSCORE_SCREEN)
            return key(g.state == PLAY_SCREEN ? SDLK_ESCAPE : SDLK_RETURN);
        return Menus(g);
    }
    switch (g.state) {
    case TITLE_SCREEN:
        if (played && Goal().empty()) {
            done = true;
            return {};
        }
        if (played) {
            // Another game, for the lines the last one did not break.
            played = started = false;
        }
        if (!started) {
            started = true;
            if (kind == "timed" && g.marathonMode)
                // Game Mode to timed, Time Limit 05:00 to 10:00 to 02:00.
                keys = {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_DOWN,
                        SDLK_RETURN, SDLK_RETURN, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP};
            keys.push_back(SDLK_RETURN);
            return {};
        }
        return key(SDLK_RETURN);   // resumes a game a stray key paused
    case PLAY_SCREEN:
        return Play(g);
    case GAMEOVER_SCREEN:
        if (!played && gameLines > bestLines)
            bestLines = gameLines;
        gameLines = 0;
        played = true;
        return key(SDLK_RETURN);
    case HIGHSCORE_SCREEN:
        if (g.nameEntry) {
            keys = {SDLK_k, SDLK_l, SDLK_o, SDLK_b, SDLK_RETURN};
            return {};
        }
        return key(SDLK_SPACE);
    default:
        return key(SDLK_ESCAPE);
    }
}

// What the session still lacks; empty once it has it all.
std::string Script::Goal()
{
    if (kind == "options") {
        std::string missing = coverage.Missing();
        std::string out;
        for (const char* want : OPTION_SIGHTS)
            if (missing.find(want) != std::string::npos)
                out += std::string(out.empty() ? "" : ", ") + want;
        return out;
    }
    if (kind == "marathon" && bestLines < 2)
        return "a game with two broken lines";
    if (!played)
        return "the end of the game";
    return "";
}

// The scratch working directory, with the session's starting settings.
bool enter_scratch(const std::string& config)
{
    scratch = enter_scratch_dir("klob-sessions");
    if (scratch.empty())
        return false;
    FILE* f = fopen("klob-config", "w");
    bool ok = f && fputs(config.c_str(), f) >= 0;
    if (f && fclose(f) != 0)
        ok = false;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned seed = 1;
    bool record = true;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; i++) {
        if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = (unsigned)strtoul(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--no-record") == 0)
            record = false;
        else
            usage = true;
    }
    if (usage) {
        fprintf(stderr, "usage: %s marathon|timed|options FILE [--seed N] [--no-record]\n", argv[0]);
        return 2;
    }
    std::string kind = argv[1];
    if (kind != "marathon" && kind != "timed" && kind != "options") {
        fprintf(stderr, "%s: no session %s\n", argv[0], kind.c_str());
        return 2;
    }
    std::string file = std::filesystem::absolute(argv[2]).string();
    soak_seams::seed = seed;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    Script script(kind, seed);
    // Settings of the generator's choosing, but with a well of junk for
    // lines to break in, the sound on, and a window to watch it in.
    std::string config =
        script.input.StartConfig() + "level = 0\njunk = 6\nsoundfx = 1\nfullscreen = 0\n";
    if (kind == "marathon")
        // The ball breaks the line of the stack it meets.
        config += "ballstacknone = 0\nballbreaksstack = 0\nballjoinsstack = 0\n"
                  "ballkillsstack = 0\nballlinebreakstack = 1\n";
    if (!enter_scratch(config)) {
        perror("sessions: scratch directory");
        return 2;
    }
    if (!freopen("/dev/null", "w", stdout))
        return 2;
    if (record)
        session_recorder().Arm(file);
    ticks_set(1000);
    start_sdl();
    int rc = 0;
    {
        GameShell g;
        soak_seams::current = &g;
        session_recorder().SetShell(&g);
        shell_startup(g);
        long frame = 0;
        while (!g.quit && frame < FRAME_LIMIT) {
            for (SDL_Event e : script.Next(g))
                SDL_PushEvent(&e);
            ticks_advance(script.input.NextStep() % 40 + 1);
            bool play = g.state == PLAY_SCREEN;
            shell_frame(g);
            script.Count(g, play);
            frame++;
        }
        std::string missing = script.Goal();
        session_end();
        Uint64 digest = state_digest(g);
        if (!g.quit || !missing.empty()) {
            fprintf(stderr, "session %s (seed %u): %ld frames without %s\n", kind.c_str(), seed,
                    frame, missing.empty() ? "the game's end" : missing.c_str());
            fprintf(stderr, "%s", state_text(g).c_str());
            rc = 1;
        } else {
            fprintf(stderr, "session %s (seed %u): %ld frames, score %d, lines %d\n", kind.c_str(),
                    seed, frame, (int)g.score, script.bestLines);
        }
        fprintf(stderr, "final state digest %016llx\n", (unsigned long long)digest);
        soak_seams::quickExit = true;
        shell_shutdown(g);
        soak_seams::current = nullptr;
    }
    SDL_Quit();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return rc;
}
