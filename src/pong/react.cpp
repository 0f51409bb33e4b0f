// What the ball does when its box meets the stack or the falling piece, and
// what they do to it, under the rules in force.
#include "pong/pong.h"

#include <stdlib.h>

#include "option/option.h"
#include "tetris/tetris.h"

// What the ball does to the stack.
enum { BALL_STACK_NONE, BALL_BREAKS_STACK, BALL_CLEARS_LINE, BALL_KILLS_STACK, BALL_JOINS_STACK };
// What the ball does to the piece.
enum {
    BALL_TETRAD_NONE,
    BALL_MOVES_TETRAD,
    BALL_ROTATES_TETRAD,
    BALL_BREAKS_TETRAD,
    BALL_DROPS_TETRAD,
    BALL_KILLS_TETRAD,
    BALL_JOINS_TETRAD
};
// What the stack or the piece does to the ball.
enum { IGNORES_BALL, BOUNCES_BALL, KILLS_BALL };

static bool in_well(int index)
{
    return index >= 0 && index < WELL_CELLS;
}

// The cells facing the ball on one side, in the order they are looked at;
// -1 for a cell beyond the well's edge.
struct Facing {
    int first;
    int second;
    int side;
};

// box: f, f+1, f+10, f+11 of the ball's 2x2 group, -1 where there is none.
static Facing vertical(float angle, const int* box)
{
    if (angle < 180)
        return Facing{box[0], box[1], BOUNCE_TOP};
    return Facing{box[2], box[3], BOUNCE_BOTTOM};
}

static Facing horizontal(float angle, const int* box)
{
    if (angle < 90 || angle > 270)
        return Facing{box[1], box[3], BOUNCE_RIGHT};
    return Facing{box[0], box[2], BOUNCE_LEFT};
}

// Breaking blocks are passed through.
static bool solid(Bucket* bucket, int c)
{
    return in_well(c) && !bucket->IsEmpty(c) && !bucket->IsBreaking(c);
}

static int stack_hit(Bucket* bucket, Facing at)
{
    if (solid(bucket, at.first))
        return at.first;
    if (solid(bucket, at.second))
        return at.second;
    return -1;
}

static int piece_hit(Tetrad* tetrad, Facing at)
{
    if (in_well(at.first) && tetrad->IsAt(at.first))
        return at.first;
    if (in_well(at.second) && tetrad->IsAt(at.second))
        return at.second;
    return -1;
}

// The step of the join search, back against the heading.
static int back_step(int side)
{
    switch (side) {
    case BOUNCE_TOP: return WELL_COLUMNS;
    case BOUNCE_BOTTOM: return -WELL_COLUMNS;
    case BOUNCE_RIGHT: return -1;
    case BOUNCE_LEFT: return 1;
    }
    return 0;
}

// The first cell from n back against the heading that the stack leaves
// free. Leaving the well ends the search there, as does having no side to
// step back from.
static int free_of_stack(Bucket* bucket, int n, int side)
{
    int step = back_step(side);
    while (in_well(n) && !bucket->IsEmpty(n))
        n = step ? n + step : -1;
    return n;
}

static int free_of_piece(Tetrad* tetrad, int n, int side)
{
    int step = back_step(side);
    while (in_well(n) && tetrad->IsAt(n))
        n = step ? n + step : -1;
    return n;
}

// The four contact tests of a step, for the ball's cell f. Each looks at
// the heading as it is then.
void Ball::Contact(int f, Bucket* bucket, Tetrad* tetrad, Tetrad* next, Option* option)
{
    bool right = f % WELL_COLUMNS < WELL_COLUMNS - 1;
    bool below = f < WELL_CELLS - WELL_COLUMNS;
    int box[4] = {
        f,
        right ? f + 1 : -1,
        below ? f + WELL_COLUMNS : -1,
        right && below ? f + WELL_COLUMNS + 1 : -1,
    };

    Facing at = vertical(angle, box);
    int hit = stack_hit(bucket, at);
    if (hit >= 0)
        ReactWithStack(f, hit, at.side, bucket, option);

    at = horizontal(angle, box);
    hit = stack_hit(bucket, at);
    if (hit >= 0)
        ReactWithStack(f, hit, at.side, bucket, option);

    at = vertical(angle, box);
    hit = piece_hit(tetrad, at);
    if (hit >= 0)
        ReactWithTetrad(f, hit, at.side, tetrad, next, bucket, option);

    at = horizontal(angle, box);
    hit = piece_hit(tetrad, at);
    if (hit >= 0)
        ReactWithTetrad(f, hit, at.side, tetrad, next, bucket, option);
}

// What the stack's or the piece's rule on the ball does to it; true when
// it did something.
static bool ball_rule(Ball* ball, int rule, int side)
{
    switch (rule) {
    case BOUNCES_BALL:
        ball->Bounce(side);
        return true;
    case KILLS_BALL:
        ball->Init(ball->startspeed);
        return true;
    }
    return false;
}

void Ball::ReactWithStack(int cell, int hit, int side, Bucket* bucket, Option* option)
{
    if (reacted)
        return;
    bool effect = true;

    switch (option->GetRuleBallStack()) {
    case BALL_BREAKS_STACK:
        bucket->DelBlock(hit);
        break;
    case BALL_CLEARS_LINE:
        if (in_well(hit)) {
            int first = hit - hit % WELL_COLUMNS;
            for (int n = first; n < first + WELL_COLUMNS; n++)
                bucket->AddBlock(n, 0);
        }
        break;
    case BALL_KILLS_STACK:
        bucket->StartOver();
        break;
    case BALL_JOINS_STACK:
        bucket->AddBlock(free_of_stack(bucket, cell, side), 0);
        Init(startspeed);
        break;
    default:
        effect = false;
        break;
    }

    if (ball_rule(this, option->GetRuleStackBall(), side))
        effect = true;
    reacted = effect;
}

void Ball::ReactWithTetrad(int cell, int hit, int side, Tetrad* tetrad, Tetrad* next,
                           Bucket* bucket, Option* option)
{
    if (reacted)
        return;
    bool effect = true;

    switch (option->GetRuleBallTetrad()) {
    case BALL_MOVES_TETRAD:
        if (side == BOUNCE_TOP)
            tetrad->MoveUp(bucket);
        else if (side == BOUNCE_BOTTOM)
            tetrad->MoveDown(bucket);
        else if (side == BOUNCE_RIGHT)
            tetrad->MoveRight(bucket);
        else if (side == BOUNCE_LEFT)
            tetrad->MoveLeft(bucket);
        break;
    case BALL_ROTATES_TETRAD:
        tetrad->Rotate(bucket, cell <= hit);
        break;
    case BALL_BREAKS_TETRAD:
        tetrad->DelBlock(hit);
        break;
    case BALL_DROPS_TETRAD:
        while (tetrad->MoveDown(bucket))
            ;
        break;
    case BALL_KILLS_TETRAD:
        tetrad->Init(next->GetType());
        next->Init(rand() % 7);
        break;
    case BALL_JOINS_TETRAD:
        tetrad->AddBlock(free_of_piece(tetrad, cell, side));
        Init(startspeed);
        break;
    default:
        effect = false;
        break;
    }

    if (ball_rule(this, option->GetRuleTetradBall(), side))
        effect = true;
    reacted = effect;
}
