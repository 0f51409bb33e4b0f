// The ball's limits inside the well, shared by its launch, flight and
// drawing.
#ifndef KLOB_PONG_BALL_GEOMETRY_H
#define KLOB_PONG_BALL_GEOMETRY_H

#include "pong/pong.h"
#include "tetris/tetris.h"

enum {
    BALL_MIN_X = WELL_X,                               // 120
    BALL_MAX_X = WELL_X + (WELL_COLUMNS - 1) * TILE,   // 192
    BALL_MIN_Y = WELL_Y,                               // 40
    BALL_MAX_Y = WELL_Y + (WELL_ROWS - 1) * TILE,      // 192
    RIGHT_CORNER_X = BALL_MAX_X - TILE,                // 184
    LAUNCH_DELAY_MS = 500,
    TRAPPED_BOUNCES = 20,
    SPIN = 4,
    SPEED_UP_LIMIT = 256,
    SPEED_UP_STEP = 2
};

// Truncates a tentative coordinate to a pixel. Anything a long jump could
// put beyond the int range is far outside the well either way.
inline int pixel(float v)
{
    if (v > -1e6f && v < 1e6f)
        return (int)v;
    return v < 0 ? -1000000 : 1000000;
}

#endif
