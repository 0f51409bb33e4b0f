/*
 * Keeps the shared images in a table that ties each global surface pointer to its file, and draws
 * by slot address instead of by surface. load_graphics fills the slots, and the drawing functions
 * hand a slot to safe_blit_slot, which reloads the whole table and tries once more when a blit
 * fails. Since such a reload frees every surface, a surface pointer copied from a slot may be dead
 * after any draw call. The play screen is painted back to front: scrolling background, panels,
 * then rule icons picked from the current Option.
 */
#include "media/graphics.h"

#include <SDL_image.h>
#include <stdio.h>

#include "core/ticks.h"
#include "option/option.h"

SDL_Surface* back;
SDL_Surface* zone;
SDL_Surface* title;
SDL_Surface* scorebg;
SDL_Surface* timebg;
SDL_Surface* timeup;
SDL_Surface* rulebg;
SDL_Surface* ballbounce;
SDL_Surface* ballignore;
SDL_Surface* balljoin;
SDL_Surface* balldie;
SDL_Surface* tetradmove;
SDL_Surface* tetradignore;
SDL_Surface* tetradjoin;
SDL_Surface* tetradbreak;
SDL_Surface* tetraddie;
SDL_Surface* tetradrotate;
SDL_Surface* tetraddrop;
SDL_Surface* stackbreak;
SDL_Surface* stackignore;
SDL_Surface* stackjoin;
SDL_Surface* stackdie;
SDL_Surface* stacklinebreak;
SDL_Surface* nextbg;
SDL_Surface* icon;
SDL_Surface* gameover;
SDL_Surface* youlose;

struct ImageSlot {
    SDL_Surface** slot;
    const char* path;
};

// Load order.
static const ImageSlot images[] = {
    {&back, "media/background.png"},
    {&zone, "media/playzone.png"},
    {&title, "media/klob.png"},
    {&scorebg, "media/score.png"},
    {&timebg, "media/time.png"},
    {&timeup, "media/timeup.png"},
    {&rulebg, "media/rulespark.png"},
    {&ballbounce, "media/ball-bounce.png"},
    {&ballignore, "media/ball-ignore.png"},
    {&balljoin, "media/ball-join.png"},
    {&balldie, "media/ball-die.png"},
    {&tetradmove, "media/tetrad-move.png"},
    {&tetradignore, "media/tetrad-ignore.png"},
    {&tetradjoin, "media/tetrad-join.png"},
    {&tetradbreak, "media/tetrad-break.png"},
    {&tetraddie, "media/tetrad-die.png"},
    {&tetradrotate, "media/tetrad-rotate.png"},
    {&tetraddrop, "media/tetrad-drop.png"},
    {&stackbreak, "media/stack-break.png"},
    {&stackignore, "media/stack-ignore.png"},
    {&stackjoin, "media/stack-join.png"},
    {&stackdie, "media/stack-die.png"},
    {&stacklinebreak, "media/stack-linebreak.png"},
    {&nextbg, "media/next.png"},
    {&icon, "media/icon.png"},
    {&gameover, "media/gameover.png"},
    {&youlose, "media/youlose.png"},
};

// Taken from the table itself, so a new row is loaded, released and searched without touching the
// loops.
enum { NUM_IMAGES = sizeof(images) / sizeof(images[0]) };

SDL_Surface* read_image(const char* path)
{
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        printf("Couldn't load image %s.\n", path);
        return nullptr;
    }
    // An image without an alpha channel is held without one: it is drawn
    // the same, by a plain copy instead of a blend of every pixel.
    bool opaque = raw->format->Amask == 0 && !(raw->flags & SDL_SRCCOLORKEY);
    // Both conversions copy into the display's pixel format, so a video mode must be set before
    // images are read. A colour-keyed image takes the alpha path, which turns its key into
    // transparency. If the conversion fails, the caller gets null without a message.
    SDL_Surface* converted = opaque ? SDL_DisplayFormat(raw) : SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    return converted;
}

void load_graphics()
{
    // Two passes, so the old set is gone before the first new image is read and the two never
    // occupy memory together. On the first call the slots are still null and nothing is freed.
    for (int i = 0; i < NUM_IMAGES; i++) {
        if (*images[i].slot)
            SDL_FreeSurface(*images[i].slot);
        *images[i].slot = nullptr;
    }
    for (int i = 0; i < NUM_IMAGES; i++)
        *images[i].slot = read_image(images[i].path);
}

static int blit_whole(SDL_Surface* image, SDL_Surface* screen, SDL_Rect* at)
{
    // A missing surface is reported like a failed blit, so an image that is not loaded yet also
    // leads the caller to its reload.
    if (!image || !screen)
        return -1;
    return SDL_BlitSurface(image, nullptr, screen, at);
}

// Draws what *slot holds. The slot is read again after a reload, so the
// retry draws the fresh copy, never the surface the reload released.
static void safe_blit_slot(SDL_Surface* const* slot, SDL_Surface* screen, int x, int y)
{
    SDL_Rect at = {(Sint16)x, (Sint16)y, 0, 0};
    if (blit_whole(*slot, screen, &at) == 0)
        return;
    load_graphics();
    // SDL writes the clipped position back into the rectangle, so the retry must start from x and
    // y again. A request for y = -140 could otherwise be retried at 0.
    at.x = (Sint16)x;
    at.y = (Sint16)y;
    blit_whole(*slot, screen, &at);
    printf("encountered weirdness drawing to %d,%d\n", at.x, at.y);
}

void safe_blit(SDL_Surface* image, SDL_Surface* screen, SDL_Rect where)
{
    // The test for a null image keeps it from matching the first empty slot, whose picture has
    // nothing to do with the request.
    for (int i = 0; image && i < NUM_IMAGES; i++) {
        if (*images[i].slot == image) {
            safe_blit_slot(images[i].slot, screen, where.x, where.y);
            return;
        }
    }
    // Not one of the slots: a reload does not release it, so the retry
    // draws it as it is.
    safe_blit_slot(&image, screen, where.x, where.y);
}

// The join test comes first and overrides bounce: with ruleball 6 and joins 6 the result is
// balljoin even when bounce is 2. The join code is a parameter because it differs between tetrads
// and stack.
static SDL_Surface** ball_icon(int ruleball, int joins, int bounce)
{
    if (ruleball == joins)
        return &balljoin;
    switch (bounce) {
    case 0: return &ballignore;
    case 2: return &balldie;
    default: return &ballbounce;
    }
}

static SDL_Surface** tetrad_icon(int rule)
{
    switch (rule) {
    case 0: return &tetradignore;
    case 2: return &tetradrotate;
    case 3: return &tetradbreak;
    case 4: return &tetraddrop;
    case 5: return &tetraddie;
    case 6: return &tetradjoin;
    default: return &tetradmove;
    }
}

static SDL_Surface** stack_icon(int rule)
{
    switch (rule) {
    case 0: return &stackignore;
    case 2: return &stacklinebreak;
    case 3: return &stackdie;
    case 4: return &stackjoin;
    default: return &stackbreak;
    }
}

// These must agree with the join cases of tetrad_icon and stack_icon, or the two halves of a rule
// would show different reactions.
enum {
    BALL_JOINS_TETRAD = 6,
    BALL_JOINS_STACK = 4
};

void draw_bg(bool full, SDL_Surface* screen, Option* option)
{
    // Moves down one row every 80 ticks and wraps after 240 rows. At tick 8000 the offset is 100,
    // so the copies go to 100 and -140 and together cover a 240-row screen if the picture is 240
    // rows high.
    int offset = (int)((get_ticks() / 80) % 240);
    // Without its background the screen is cleared instead, so the last
    // frame does not show through.
    if (!back && screen)
        SDL_FillRect(screen, nullptr, 0);
    safe_blit_slot(&back, screen, 0, offset);
    safe_blit_slot(&back, screen, 0, offset - 240);
    if (!full)
        return;

    safe_blit_slot(&zone, screen, 112, 32);
    safe_blit_slot(&scorebg, screen, 224, 32);
    safe_blit_slot(&timebg, screen, 32, 32);

    // The icons are chosen as slots, not surfaces: a reload on the way
    // replaces every surface.
    int balltetrad = option->GetRuleBallTetrad();
    safe_blit_slot(&rulebg, screen, 32, 72);
    // Drawn at the same spot as rulebg, so it has to follow it or be covered.
    safe_blit_slot(ball_icon(balltetrad, BALL_JOINS_TETRAD, option->GetRuleTetradBall()), screen, 32, 72);
    safe_blit_slot(tetrad_icon(balltetrad), screen, 32, 104);

    int ballstack = option->GetRuleBallStack();
    safe_blit_slot(&rulebg, screen, 32, 144);
    safe_blit_slot(ball_icon(ballstack, BALL_JOINS_STACK, option->GetRuleStackBall()), screen, 32, 144);
    safe_blit_slot(stack_icon(ballstack), screen, 32, 176);

    safe_blit_slot(&nextbg, screen, 232, 80);
}

void draw_title(SDL_Surface* screen)
{
    safe_blit_slot(&title, screen, 83, 32);
}

void draw_gameover(SDL_Surface* screen, unsigned int played)
{
    safe_blit_slot(played >= 15000 ? &gameover : &youlose, screen, 80, 48);
}

void draw_gameover(SDL_Surface* screen)
{
    safe_blit_slot(&timeup, screen, 80, 48);
}
