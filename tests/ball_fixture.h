// What the ball's tests share: the sheets in place and the launch a seed
// gives.
#ifndef KLOB_TESTS_BALL_FIXTURE_H
#define KLOB_TESTS_BALL_FIXTURE_H

#include <stdlib.h>

#include "harness.h"
#include "sheet_fixture.h"

// Sheets in place before any object loads them.
struct BallMedia {
    BallMedia()
    {
        use_own_media_dir();
        copy_media_file("text.png");
        copy_media_file("textbox.png");
        write_pieces();
        ticks_set(10000);
    }
};

// The launch that Init makes from the next two rand() draws.
struct Launch {
    float x, y, angle;
};

inline Launch launch_from(unsigned seed)
{
    srand(seed);
    int side = rand() % 2;
    int a = rand() % 45;
    if (side == 1)
        return Launch{120, 40, (float)(a + 292)};
    return Launch{184, 40, (float)(a + 202)};
}

#endif
