/*
 * Builds a repeatable game for measuring. scene_environment must run first, then scene_start, and
 * scene_play brings the shell to the busy state. After that the callers step frames, and a
 * SceneSnapshot can wind the game back. Repeatability rests on two things shared by the whole
 * process: the test clock, which the code here moves by hand, and rand(), reseeded at start-up and
 * at each snapshot or restore.
 */
#include "scene.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "core/ticks.h"
#include "klob/screens.h"
#include "media/media.h"

static const char CONFIG[] = "fullscreen = 0\nvideobpp = 16\n";

enum {
    FILLED_FROM_ROW = 10,  // rows 10..19 hold the stack
    FLASHING_ROW = 15,
    LAUNCH_MS = 600        // past the ball's launch delay
};

static std::string scratch;

const std::string& scene_dir()
{
    return scratch;
}

static int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

static void remove_scratch()
{
    // Leaves the directory before deleting it. FTW_DEPTH empties a directory before removing it,
    // and FTW_PHYS removes the media link itself instead of walking into the real media.
    if (!scratch.empty() && chdir("/") == 0)
        nftw(scratch.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void scene_environment()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/klob-perf-XXXXXX";
    // mkdtemp fills in the template in place, and the chdir has to precede symlink because "media"
    // is a relative name.
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0 || symlink(KLOB_MEDIA_DIR, "media") != 0) {
        fprintf(stderr, "cannot set up a scratch directory in /tmp\n");
        exit(2);
    }
    scratch = tmpl;
    // Registered before the settings file is written, so the exit on a failed write also clears
    // the directory.
    atexit(remove_scratch);
    FILE* f = fopen("klob-config", "w");
    // fclose is checked too, since buffered text may fail to reach the disk only then.
    if (!f || fputs(CONFIG, f) < 0 || fclose(f) != 0) {
        fprintf(stderr, "cannot write the settings file\n");
        exit(2);
    }
}

void scene_start(GameShell& g)
{
    start_sdl();
    ticks_set(1000);
    shell_startup(g);
    // Seeded after start-up, so random draws made there don't shift the game's sequence.
    srand(SCENE_SEED);
}

void scene_step(GameShell& g)
{
    screen_step(g);
}

void scene_flip(GameShell& g)
{
    SDL_Flip(g.screen);
    g.prevFrame = g.now;
    g.now = get_ticks();
}

void scene_frame(GameShell& g)
{
    scene_step(g);
    scene_flip(g);
}

void scene_advance(GameShell& g, Uint32 ms)
{
    ticks_advance(ms);
    scene_frame(g);
}

// The column left open in a row of the stack.
static int gap_column(int row)
{
    // With 10 columns, row 10 gives 73 % 10 = 3 and row 15 gives 108 % 10 = 8. Rows 10 to 19 each
    // get a different gap, so no row is complete yet.
    return (row * 7 + 3) % WELL_COLUMNS;
}

void scene_play(GameShell& g)
{
    start_or_resume(g);
    scene_advance(g);

    for (int row = FILLED_FROM_ROW; row < WELL_ROWS; row++)
        for (int col = 0; col < WELL_COLUMNS; col++)
            if (col != gap_column(row))
                g.bucket->AddBlock(row * WELL_COLUMNS + col, 1 + (row + col) % 6);

    // 38 frames of 16 ms, 608 ms in all.
    for (Uint32 t = 0; t < LAUNCH_MS; t += SCENE_FRAME_MS)
        scene_advance(g);

    // Fills the one gap in row 15, cell 158, only after the launch wait, so the flash is still
    // fresh when the scene is handed over.
    g.bucket->AddBlock(FLASHING_ROW * WELL_COLUMNS + gap_column(FLASHING_ROW), 3);
    g.popupText->SetText("+1000");
    g.popupShownAt = g.now;
    g.messageText->SetText(g.opt->GetRuleText());
    g.messageShownAt = g.now;
    // the flash starts and its sound is played
    scene_advance(g);
    scene_advance(g);
}

// Every field of these classes is plain data, so their bytes are their
// whole state; only the sheet they draw from is left as it is now, since it
// may have been reloaded since.
template <class T>
struct Bytes {
    alignas(T) unsigned char b[sizeof(T)];
    void Take(const T* o) { memcpy(b, (const void*)o, sizeof(T)); }
    void Put(T* o) const
    {
        // The bytes include the sheet pointer, so the current one is saved around the copy.
        SDL_Surface* sheet = o->pieces;
        memcpy((void*)o, b, sizeof(T));
        o->pieces = sheet;
    }
};

struct SceneSnapshot::Saved {
    GameShell shell;
    Bytes<Bucket> bucket;
    Bytes<Tetrad> tetrad;
    Bytes<Tetrad> nextTetrad;
    Bytes<Paddle> paddle;
    Bytes<Ball> ball;
    int rules[4];
    Uint32 ruleclock;
    int rulelines;
    int ruleballs;
    char ruletext[sizeof(Option::ruletext)];
    std::string message;
    std::string popup;
    Uint32 clock;
};

SceneSnapshot::SceneSnapshot(GameShell& g) : saved(new Saved)
{
    Saved& s = *saved;
    s.shell = g;
    s.bucket.Take(g.bucket);
    s.tetrad.Take(g.tetrad);
    s.nextTetrad.Take(g.nextTetrad);
    s.paddle.Take(g.paddle);
    s.ball.Take(g.ball);
    Option* o = g.opt;
    int rules[4] = {o->ruleballstack, o->ruleballtetrad, o->rulestackball, o->ruletetradball};
    memcpy(s.rules, rules, sizeof(rules));
    s.ruleclock = o->ruleclock;
    s.rulelines = o->rulelines;
    s.ruleballs = o->ruleballs;
    memcpy(s.ruletext, o->ruletext, sizeof(s.ruletext));
    // A label's text may be null, which std::string can't be built from.
    s.message = g.messageText->text ? g.messageText->text : "";
    s.popup = g.popupText->text ? g.popupText->text : "";
    s.clock = get_ticks();
    srand(SCENE_SEED);
}

SceneSnapshot::~SceneSnapshot()
{
    delete saved;
}

void SceneSnapshot::Restore(GameShell& g)
{
    const Saved& s = *saved;
    // Goes first: it brings back the object pointers that the lines below write through, so those
    // objects must outlive the snapshot.
    g = s.shell;
    s.bucket.Put(g.bucket);
    s.tetrad.Put(g.tetrad);
    s.nextTetrad.Put(g.nextTetrad);
    s.paddle.Put(g.paddle);
    s.ball.Put(g.ball);
    Option* o = g.opt;
    o->ruleballstack = s.rules[0];
    o->ruleballtetrad = s.rules[1];
    o->rulestackball = s.rules[2];
    o->ruletetradball = s.rules[3];
    o->ruleclock = s.ruleclock;
    o->rulelines = s.rulelines;
    o->ruleballs = s.ruleballs;
    memcpy(o->ruletext, s.ruletext, sizeof(s.ruletext));
    g.messageText->SetText(s.message.c_str());
    g.popupText->SetText(s.popup.c_str());
    ticks_set(s.clock);
    srand(SCENE_SEED);
}
