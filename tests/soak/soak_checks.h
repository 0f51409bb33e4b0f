// What must hold after every frame of the soak.
#ifndef KLOB_TESTS_SOAK_CHECKS_H
#define KLOB_TESTS_SOAK_CHECKS_H

#include <SDL.h>

#include <string>

struct GameShell;

// The shell's values a frame's score is worked out from.
struct FrameBefore {
    int state;
    bool inGame;
    bool marathonMode;
    Sint32 score;
    int wellRestarts;
    int ballsLost;
};

FrameBefore before_frame(GameShell& g);

// The ball steps of one frame, as the wrapped Ball::Move saw them.
struct BallSteps {
    int calls = 0;
    int last = -1;
};

// Empty when everything holds after a frame that started as pre and made
// the ball steps steps; else what broke. The score is worked out from the
// events of the frame: the ball's result, the overflows, the lines.
std::string frame_violation(const FrameBefore& pre, GameShell& g, const BallSteps& steps);

#endif
