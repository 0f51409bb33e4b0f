#include "player.h"

#include <SDL.h>
#include <string.h>

#include <algorithm>

enum {
    ACT_EVERY = 3,      // frames between two key taps, about a player's pace
    PADDLE_STEP = 6,    // the most the mouse moves the paddles in a frame
    NO_PLACE = -1000000
};

PreviewPlayer::PreviewPlayer() : trial(new Tetrad) {}

PreviewPlayer::~PreviewPlayer()
{
    delete trial;
}

static void push_tap(int sym)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = (SDLKey)sym;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

static int clamp(int v, int limit)
{
    return v > limit ? limit : v < -limit ? -limit : v;
}

// The piece's blocks as offsets from its top-left corner, in order.
static std::vector<int> shape_of(const Tetrad* t)
{
    int top = WELL_CELLS, left = WELL_COLUMNS;
    for (int i = 0; i < t->count; i++) {
        if (t->block[i] / WELL_COLUMNS < top / WELL_COLUMNS)
            top = t->block[i] - t->block[i] % WELL_COLUMNS;
        if (t->block[i] % WELL_COLUMNS < left)
            left = t->block[i] % WELL_COLUMNS;
    }
    std::vector<int> cells;
    for (int i = 0; i < t->count; i++)
        cells.push_back(t->block[i] - top - left);
    std::sort(cells.begin(), cells.end());
    return cells;
}

static int leftmost(const Tetrad* t)
{
    int col = WELL_COLUMNS;
    for (int i = 0; i < t->count; i++)
        if (t->block[i] % WELL_COLUMNS < col)
            col = t->block[i] % WELL_COLUMNS;
    return col;
}

void PreviewPlayer::CopyPiece(Tetrad* from)
{
    trial->type = from->type;
    trial->count = from->count;
    memcpy(trial->block, from->block, sizeof(trial->block));
    trial->landed = false;
}

// The stack with the piece dropped into it: lines made count for it,
// height, holes and steps between columns against it.
static int rate(Bucket* bucket, const Tetrad* t)
{
    bool full[WELL_CELLS];
    for (int i = 0; i < WELL_CELLS; i++)
        full[i] = !bucket->IsEmpty(i);
    // the piece's blocks are cells of the well, 0 to 199
    int fall = 0;
    for (bool room = true; room; ) {
        for (int i = 0; i < t->count && room; i++) {
            int below = t->block[i] + WELL_COLUMNS * (fall + 1);
            room = below < WELL_CELLS && !full[below];
        }
        if (room)
            fall++;
    }
    for (int i = 0; i < t->count; i++)
        full[t->block[i] + WELL_COLUMNS * fall] = true;

    int lines = 0;
    for (int r = 0; r < WELL_ROWS; r++) {
        bool whole = true;
        for (int c = 0; c < WELL_COLUMNS; c++)
            whole = whole && full[r * WELL_COLUMNS + c];
        lines += whole;
    }
    int height = 0, holes = 0, steps = 0, last = -1;
    for (int c = 0; c < WELL_COLUMNS; c++) {
        int top = 0;
        while (top < WELL_ROWS && !full[top * WELL_COLUMNS + c])
            top++;
        int h = WELL_ROWS - top;
        for (int r = top + 1; r < WELL_ROWS; r++)
            holes += !full[r * WELL_COLUMNS + c];
        height += h;
        if (last >= 0)
            steps += h > last ? h - last : last - h;
        last = h;
    }
    return 76 * lines - 51 * height - 36 * holes - 18 * steps;
}

// Tries every number of turns and every column the piece can reach, and
// keeps the shape and the column of the best landing.
void PreviewPlayer::Plan(GameShell& g)
{
    int best = NO_PLACE;
    shape = shape_of(g.tetrad);
    column = leftmost(g.tetrad);
    for (int n = 0; n < 4; n++) {
        for (int dir = -1; dir <= 1; dir += 2) {
            CopyPiece(g.tetrad);
            bool turned = true;
            for (int i = 0; i < n && turned; i++)
                turned = trial->Rotate(g.bucket, true);
            if (!turned)
                break;
            do {
                int score = rate(g.bucket, trial);
                if (score > best) {
                    best = score;
                    shape = shape_of(trial);
                    column = leftmost(trial);
                }
            } while (dir < 0 ? trial->MoveLeft(g.bucket) : trial->MoveRight(g.bucket));
        }
    }
    turnsTried = 0;
}

void PreviewPlayer::Paddles(GameShell& g)
{
    Paddle* p = g.paddle;
    int ballX = (int)g.ball->x + TILE / 2, ballY = (int)g.ball->y + TILE / 2;
    int dx = clamp(ballX - (p->x + p->sizex * TILE / 2), PADDLE_STEP);
    int dy = clamp(ballY - (p->y + p->sizey * TILE / 2), PADDLE_STEP);
    if (dx == 0 && dy == 0)
        return;
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = (Sint16)dx;
    e.motion.yrel = (Sint16)dy;
    SDL_PushEvent(&e);
}

// A tap every few frames: turn until the piece has the planned shape (the
// ball may have changed it for good: then four turns are enough), move it
// to the planned column, then down.
void PreviewPlayer::Act(GameShell& g)
{
    if (g.state != PLAY_SCREEN)
        return;
    Paddles(g);
    Tetrad* t = g.tetrad;
    if (t->HasLanded())
        return;
    if (t->GetMoves() == 0)
        Plan(g);
    if (++frame % ACT_EVERY != 0)
        return;
    Option* opt = g.opt;
    if (shape_of(t) != shape && turnsTried < 4) {
        turnsTried++;
        push_tap(opt->GetKey(3));
    } else if (leftmost(t) < column) {
        push_tap(opt->GetKey(1));
    } else if (leftmost(t) > column) {
        push_tap(opt->GetKey(0));
    } else {
        push_tap(opt->GetKey(2));
    }
}
