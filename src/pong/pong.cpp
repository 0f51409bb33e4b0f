/*
 * Moves and draws the paddle around the well: x places the top and bottom bars together, y the
 * left and right ones. The move methods shift the position, clamp it to the well and keep the
 * requested step as the speed. Ball::Move tests for a hit with IsAtX and IsAtY and turns the speed
 * into spin, while each Draw halves it, so a resting paddle soon gives none. The functions at the
 * end convert between screen pixels and well cells, with -1 for anything outside.
 */
#include "pong/pong.h"

#include <stdio.h>

#include "core/sheet.h"
#include "tetris/tetris.h"

static const char PIECES_PNG[] = "media/pieces.png";
static const char PIECES_XMAS_PNG[] = "media/pieces-xmas.png";

enum {
    PADDLE_START_X = 128,
    PADDLE_START_Y = 59,
    // Paddle sizes count tiles, while positions are in pixels.
    PADDLE_MIN = 4,
    PADDLE_MAX_X = 20,
    PADDLE_MAX_Y = 40,
    WELL_RIGHT = WELL_X + WELL_COLUMNS * TILE,    // 200, first pixel past the well
    WELL_BOTTOM = WELL_Y + WELL_ROWS * TILE,      // 200
    TOP_ROW = WELL_Y - TILE,                      // 32
    BOTTOM_ROW = WELL_BOTTOM,
    LEFT_COLUMN = WELL_X - TILE,                  // 112
    RIGHT_COLUMN = WELL_RIGHT,
    MAX_SPEED = 5
};

// Sprites on the sheet.
static const SDL_Rect TOP_LEFT_END = {8, 24, TILE, TILE};
static const SDL_Rect TOP_MIDDLE = {16, 24, TILE, TILE};
static const SDL_Rect TOP_RIGHT_END = {24, 24, TILE, TILE};
static const SDL_Rect SIDE_TOP_END = {56, 16, TILE, TILE};
static const SDL_Rect SIDE_MIDDLE = {56, 24, TILE, TILE};
static const SDL_Rect SIDE_BOTTOM_END = {56, 32, TILE, TILE};

Paddle::Paddle()
    : x(PADDLE_START_X), y(PADDLE_START_Y), sizex(PADDLE_MIN), sizey(PADDLE_MIN),
      xspeed(0), yspeed(0), pieces(nullptr)
{
    src = SDL_Rect{0, 0, TILE, TILE};
    dest = SDL_Rect{0, 0, TILE, TILE};
    LoadGraphics();
    Init(PADDLE_MIN, PADDLE_MIN);
}

Paddle::~Paddle()
{
    free_sheet(&pieces);
}

void Paddle::Init(int sx, int sy)
{
    if (sx < PADDLE_MIN)
        sx = PADDLE_MIN;
    if (sx > PADDLE_MAX_X)
        sx = PADDLE_MAX_X;
    if (sy < PADDLE_MIN)
        sy = PADDLE_MIN;
    if (sy > PADDLE_MAX_Y)
        sy = PADDLE_MAX_Y;
    sizex = sx;
    sizey = sy;
    // A longer paddle may now reach past the well, so a move by nothing clamps it again.
    MouseMoved(0, 0);
}

// Low bound first; only a value not below it meets the high bound, which
// decides where a paddle too long for its edge ends up.
void Paddle::ClampX()
{
    // A paddle of 4 tiles is 32 pixels long, so x runs from 120 to 168.
    if (x < WELL_X)
        x = WELL_X;
    else if (x > WELL_RIGHT - TILE * sizex)
        x = WELL_RIGHT - TILE * sizex;
}

void Paddle::ClampY()
{
    if (y < WELL_Y)
        y = WELL_Y;
    else if (y > WELL_BOTTOM - TILE * sizey)
        y = WELL_BOTTOM - TILE * sizey;
}

int Paddle::MoveX(int dx)
{
    int old = x;
    x += dx;
    ClampX();
    // A paddle held at the edge has not moved and keeps its former speed.
    if (x == old)
        return 0;
    // Keeps the step asked for, not the distance covered: a push of 10 with 3 pixels left moves 3
    // but stores 10.
    xspeed = (float)dx;
    return 1;
}

int Paddle::MoveY(int dy)
{
    int old = y;
    y += dy;
    ClampY();
    if (y == old)
        return 0;
    yspeed = (float)dy;
    return 1;
}

int Paddle::MouseMoved(int dx, int dy)
{
    int oldx = x, oldy = y;
    x += dx;
    y += dy;
    ClampX();
    ClampY();
    if (x == oldx && y == oldy)
        return 0;
    // Movement on either axis stores both steps, so a push against one edge still counts as speed
    // there if the other axis moved.
    xspeed = (float)dx;
    yspeed = (float)dy;
    return 1;
}

// Applied on reading, so the stored speed fades from its full value: 20 reads as 5 until three
// halvings bring it to 2.5. With SPIN at 4, a hit turns the ball by at most 20 degrees.
static float limit_speed(float v)
{
    if (v > MAX_SPEED)
        return MAX_SPEED;
    if (v < -MAX_SPEED)
        return -MAX_SPEED;
    return v;
}

float Paddle::GetXSpeed()
{
    return limit_speed(xspeed);
}

float Paddle::GetYSpeed()
{
    return limit_speed(yspeed);
}

int Paddle::IsAtX(int bx)
{
    // bx is the ball's left edge and the ball is one tile wide, so the range starts a tile early
    // and a mere touch counts. At x = 128 with 4 tiles it covers 120 to 160.
    return x - TILE <= bx && bx <= x + TILE * sizex;
}

int Paddle::IsAtY(int by)
{
    return y - TILE <= by && by <= y + TILE * sizey;
}

void Paddle::LoadGraphics()
{
    unreadable = !load_sheet(PIECES_PNG, &pieces);
    if (unreadable)
        printf("Failed to load paddle graphics %s\n", PIECES_PNG);
    // Loading also puts the paddle back at its start, at rest; its size stays.
    x = PADDLE_START_X;
    y = PADDLE_START_Y;
    xspeed = 0;
    yspeed = 0;
}

void Paddle::Xmas()
{
    if (!load_sheet(PIECES_XMAS_PNG, &pieces))
        printf("Failed to load paddle graphics %s\n", PIECES_XMAS_PNG);
}

void Paddle::Blit(SDL_Surface* screen)
{
    watched_blit(this, pieces, unreadable, &src, screen, dest);
}

void Paddle::Draw(SDL_Surface* screen)
{
    MouseMoved(0, 0);

    for (int i = 0; i < sizex; i++) {
        // The last tile is tested first, then the middle ones, which leaves the first for the left
        // end.
        src = i == sizex - 1 ? TOP_RIGHT_END : i > 0 ? TOP_MIDDLE : TOP_LEFT_END;
        dest.x = (Sint16)(x + TILE * i);
        dest.y = TOP_ROW;
        Blit(screen);
        dest.x = (Sint16)(x + TILE * i);
        dest.y = BOTTOM_ROW;
        Blit(screen);
    }

    for (int i = 0; i < sizey; i++) {
        src = i == sizey - 1 ? SIDE_BOTTOM_END : i > 0 ? SIDE_MIDDLE : SIDE_TOP_END;
        dest.x = LEFT_COLUMN;
        dest.y = (Sint16)(y + TILE * i);
        Blit(screen);
        dest.x = RIGHT_COLUMN;
        dest.y = (Sint16)(y + TILE * i);
        Blit(screen);
    }

    // Runs once per drawn frame, so the spin fades with the frame rate and not with the clock.
    xspeed *= 0.5f;
    yspeed *= 0.5f;
}

// ---------------------------------------------------------------- field

int pong2tetris(int px, int py)
{
    // Checked before dividing: integer division rounds towards zero, so a pixel just left of the
    // well would otherwise land in column 0.
    if (px < WELL_X || px >= WELL_RIGHT || py < WELL_Y || py >= WELL_BOTTOM)
        return -1;
    // Cells count row by row from the top left: pixel 136, 56 is row 2, column 2, so index 22.
    return ((py - WELL_Y) / TILE) * WELL_COLUMNS + (px - WELL_X) / TILE;
}

int tetris2pongx(int index)
{
    if (index < 0 || index >= WELL_CELLS)
        return -1;
    // Gives the cell's left edge: index 22 is column 2, hence 136. tetris2pongy gives its top
    // edge, here 56.
    return WELL_X + TILE * (index % WELL_COLUMNS);
}

int tetris2pongy(int index)
{
    if (index < 0 || index >= WELL_CELLS)
        return -1;
    return WELL_Y + TILE * (index / WELL_COLUMNS);
}
