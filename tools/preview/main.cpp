// klob_preview: the pictures of the game that its documents show.
//
//   klob_preview OUTDIR
//       plays a fixed game on the real shell, headless, from a fixed seed on
//       the stopped test clock, and writes OUTDIR/play.png (the 320x240
//       screen at a busy moment of play) and OUTDIR/play-2x.png, the title
//       screen before it at twice its size as OUTDIR/title-2x.png, and each
//       rule icon on its panel at twice its size as OUTDIR/icons/NAME.png.
//   klob_preview --compare DOCS OUTDIR
//       checks that DOCS holds the same pictures as OUTDIR, pixel for pixel.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/ticks.h"
#include "klob/klob.h"
#include "klob/screens.h"
#include "media/media.h"
#include "picture.h"
#include "player.h"
#include "scene.h"

enum {
    TITLE_FRAMES = 30,
    MAX_FRAMES = 60 * 60 * 8,    // eight minutes of play at 60 frames a second
    MIN_PLAY_MS = 40000,         // the clock and the score have something to show
    SCALE = 2,
    PREVIEW_SEED = 6             // a game whose rules change to a clear one in sight
};

static const char* const ICONS[] = {
    "ball-bounce", "ball-ignore", "ball-join", "ball-die",
    "tetrad-move", "tetrad-ignore", "tetrad-join", "tetrad-break", "tetrad-die",
    "tetrad-rotate", "tetrad-drop",
    "stack-break", "stack-ignore", "stack-join", "stack-die", "stack-linebreak"};

static std::vector<std::string> picture_names()
{
    std::vector<std::string> names = {"play.png", "play-2x.png"};
    for (const char* name : ICONS)
        names.push_back(std::string("icons/") + name + ".png");
    return names;
}

static int top_row(Bucket* b)
{
    for (int i = 0; i < WELL_CELLS; i++)
        if (!b->IsEmpty(i))
            return i / WELL_COLUMNS;
    return WELL_ROWS;
}

static int bottom_row(const Tetrad* t)
{
    int r = -1;
    for (int i = 0; i < t->count; i++)
        if (t->block[i] / WELL_COLUMNS > r)
            r = t->block[i] / WELL_COLUMNS;
    return r;
}

// How good a moment of play is for the picture: 3 with a rule just
// announced, a score popup, a stack, the piece and the ball all in sight
// and apart; less as fewer of those hold; 0 not yet.
static int liveliness(GameShell& g)
{
    if (g.state != PLAY_SCREEN || g.now - g.gameStart < MIN_PLAY_MS)
        return 0;
    Ball* ball = g.ball;
    int stackTop = top_row(g.bucket);
    int ballRow = ((int)ball->y - WELL_Y) / TILE;
    int ballCol = ((int)ball->x - WELL_X) / TILE;
    bool ballFree = ball->visible && ball->launch < g.now && ballCol >= 0 &&
                    ballCol < WELL_COLUMNS && ballRow >= 1 && ballRow + 2 < stackTop;
    for (int i = 0; ballFree && i < g.tetrad->count; i++) {
        int b = g.tetrad->block[i];
        int dr = b / WELL_COLUMNS - ballRow, dc = b % WELL_COLUMNS - ballCol;
        ballFree = dr < -1 || dr > 2 || dc < -1 || dc > 2;
    }
    bool piece = !g.tetrad->HasLanded() && bottom_row(g.tetrad) >= 4 &&
                 bottom_row(g.tetrad) + 2 < stackTop;
    bool stack = stackTop >= 8 && stackTop <= 14 && !g.bucket->IsBreaking();
    if (!(ballFree && piece && stack))
        return 0;
    const char* message = g.messageText->text ? g.messageText->text : "";
    bool rule = g.messageShownAt > g.gameStart + 5000 && g.now - g.messageShownAt >= 400 &&
                g.now - g.messageShownAt <= 3000 && strcmp(message, "Same rules!") != 0;
    bool popup = g.popupShownAt != 0 && g.now - g.popupShownAt <= 1000 && g.popupText->text &&
                 g.popupText->text[0] == '+';
    return 1 + rule + (rule && popup);
}

static bool make_dir(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

static bool save(cairo_surface_t* p, const std::string& path)
{
    bool ok = picture_write(p, path);
    if (!ok)
        fprintf(stderr, "klob_preview: cannot write %s\n", path.c_str());
    cairo_surface_destroy(p);
    return ok;
}

// Plays until the liveliest moment (the first of the best kind found) and
// keeps that screen, and the title screen the game was started from.
static cairo_surface_t* play_picture(cairo_surface_t** titlePicture)
{
    scene_environment();
    GameShell g;
    scene_start(g);
    // Start-up drew the first pieces and the ball from a seed of the
    // clock; they are drawn again from the fixed one. The music's end
    // would come by the real clock and draw the next track: there is none.
    srand(PREVIEW_SEED);
    g.tetrad->Init(rand() % 7);
    g.nextTetrad->Init(rand() % 7);
    reset_field(g);
    Mix_HaltMusic();
    g.opt->SetMusic(MUSIC_NONE);
    PreviewPlayer player;
    for (int i = 0; i < TITLE_FRAMES; i++)
        scene_advance(g);
    *titlePicture = picture_of_surface(g.screen);
    SDL_Event esc;
    memset(&esc, 0, sizeof(esc));
    esc.type = SDL_KEYDOWN;
    esc.key.state = SDL_PRESSED;
    esc.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&esc);

    cairo_surface_t* best = nullptr;
    int bestLevel = 0, bestFrame = 0;
    for (int frame = 0; frame < MAX_FRAMES && bestLevel < 3; frame++) {
        ticks_advance(SCENE_FRAME_MS);
        player.Act(g);
        scene_step(g);
        int level = liveliness(g);
        if (level > bestLevel) {
            if (best)
                cairo_surface_destroy(best);
            best = picture_of_surface(g.screen);
            bestLevel = level;
            bestFrame = frame;
        }
        scene_flip(g);
    }
    if (best)
        fprintf(stderr, "klob_preview: play at frame %d, liveliness %d of 3\n", bestFrame,
                bestLevel);
    return best;
}

static bool write_icons(const std::string& dir)
{
    std::string media = KLOB_MEDIA_DIR;
    cairo_surface_t* panel = picture_read(media + "/rulespark.png");
    if (!panel) {
        fprintf(stderr, "klob_preview: cannot read %s/rulespark.png\n", media.c_str());
        return false;
    }
    int half = cairo_image_surface_get_height(panel) / 2;
    bool ok = make_dir(dir);
    for (const char* name : ICONS) {
        cairo_surface_t* image = picture_read(media + "/" + name + ".png");
        if (!image) {
            fprintf(stderr, "klob_preview: cannot read %s/%s.png\n", media.c_str(), name);
            ok = false;
            continue;
        }
        // the ball's icons sit in the panel's upper half, the others below
        int y = strncmp(name, "ball-", 5) == 0 ? 0 : half;
        cairo_surface_t* shown = picture_composed(panel, 0, y, cairo_image_surface_get_width(image),
                                                  cairo_image_surface_get_height(image), image);
        ok = save(picture_scaled(shown, SCALE), dir + "/" + name + ".png") && ok;
        cairo_surface_destroy(shown);
        cairo_surface_destroy(image);
    }
    cairo_surface_destroy(panel);
    return ok;
}

static int generate(const char* outdir)
{
    if (!make_dir(outdir)) {
        fprintf(stderr, "klob_preview: cannot make %s\n", outdir);
        return 1;
    }
    char* real = realpath(outdir, nullptr);
    std::string dir = real;
    free(real);
    if (!write_icons(dir + "/icons"))
        return 1;

    // the game's own lines (screen names, progress) are not the build's
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    cairo_surface_t* titlePicture = nullptr;
    cairo_surface_t* play = play_picture(&titlePicture);
    bool ok = save(picture_scaled(titlePicture, SCALE), dir + "/title-2x.png");
    cairo_surface_destroy(titlePicture);
    if (!play) {
        fprintf(stderr, "klob_preview: no moment of play worth a picture in %d frames\n",
                MAX_FRAMES);
        return 1;
    }
    ok = save(picture_scaled(play, SCALE), dir + "/play-2x.png") && ok;
    ok = save(play, dir + "/play.png") && ok;
    return ok ? 0 : 1;
}

static int compare(const std::string& docs, const std::string& outdir)
{
    int bad = 0;
    for (const std::string& name : picture_names()) {
        cairo_surface_t* kept = picture_read(docs + "/" + name);
        cairo_surface_t* made = picture_read(outdir + "/" + name);
        std::string why = !kept ? "missing or unreadable"
                          : !made ? "not made by the build"
                                  : picture_difference(kept, made);
        if (!why.empty()) {
            printf("%s/%s: %s\n", docs.c_str(), name.c_str(), why.c_str());
            bad++;
        }
        if (kept)
            cairo_surface_destroy(kept);
        if (made)
            cairo_surface_destroy(made);
    }
    if (bad == 0) {
        printf("%zu pictures in %s are those of the build\n", picture_names().size(), docs.c_str());
        return 0;
    }
    printf("The pictures in %s are not those the build makes. If the change is meant, "
           "look at the new ones and copy them over:\n"
           "    cp -r %s/play.png %s/play-2x.png %s/icons %s/\n",
           docs.c_str(), outdir.c_str(), outdir.c_str(), outdir.c_str(), docs.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1][0] != '-')
        return generate(argv[1]);
    if (argc == 4 && strcmp(argv[1], "--compare") == 0)
        return compare(argv[2], argv[3]);
    fprintf(stderr, "usage: %s OUTDIR\n       %s --compare DOCS OUTDIR\n", argv[0], argv[0]);
    return 2;
}
