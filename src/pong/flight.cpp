// The ball's flight: one step by the time gone, edge and paddle bounces,
// losses, and the contact with the piece and the stack.
#include "pong/pong.h"

#include <math.h>

#include "core/ticks.h"
#include "option/option.h"
#include "pong/ball_geometry.h"
#include "tetris/tetris.h"

static const double PI = 3.14159265;

// Headings up to this size are brought into 0..360 by steps of 360.
static const float MAX_PLAIN_ANGLE = 3600;

static float sin_deg(float a)
{
    return (float)sin(a * PI / 180.0);
}

static float cos_deg(float a)
{
    return (float)cos(a * PI / 180.0);
}

int Ball::Move(Paddle* paddle, Bucket* bucket, Tetrad* tetrad, Tetrad* next, Option* option)
{
    if (bounces > TRAPPED_BOUNCES)
        Init(startspeed);

    reacted = false;
    state = BALL_IN_PLAY;

    if (lastmove > launch) {
        float d = speed * (float)(Uint32)(get_ticks() - lastmove) / 1000.0f;

        // Far beyond a few turns, stepping by 360 would take ages or, once
        // 360 is below the float's resolution, never end.
        if (!(fabsf(angle) <= MAX_PLAIN_ANGLE))
            angle = fmodf(angle, 360);
        while (angle > 360)
            angle -= 360;
        while (angle < 0)
            angle += 360;

        // Per quadrant, on the angle reduced into 0..90.
        float tx, ty;
        if (angle < 90) {
            tx = x + d * cos_deg(angle);
            ty = y - d * sin_deg(angle);
        } else if (angle < 180) {
            float a = angle - 90;
            tx = x - d * sin_deg(a);
            ty = y - d * cos_deg(a);
        } else if (angle < 270) {
            float a = angle - 180;
            tx = x - d * cos_deg(a);
            ty = y + d * sin_deg(a);
        } else {
            float a = angle - 270;
            tx = x + d * sin_deg(a);
            ty = y + d * cos_deg(a);
        }

        if (ty < BALL_MIN_Y) {
            if (paddle->IsAtX(pixel(tx))) {
                Bounce(BOUNCE_TOP);
                ty = BALL_MIN_Y;
                angle += SPIN * paddle->GetXSpeed();
            } else {
                state = BALL_LOST;
            }
        } else if (ty > BALL_MAX_Y) {
            if (paddle->IsAtX(pixel(tx))) {
                Bounce(BOUNCE_BOTTOM);
                ty = BALL_MAX_Y;
                angle -= SPIN * paddle->GetXSpeed();
            } else {
                state = BALL_LOST;
            }
        }

        if (tx < BALL_MIN_X) {
            if (paddle->IsAtY(pixel(ty))) {
                Bounce(BOUNCE_LEFT);
                tx = BALL_MIN_X;
                angle -= SPIN * paddle->GetYSpeed();
            } else {
                state = BALL_LOST;
            }
        } else if (tx > BALL_MAX_X) {
            if (paddle->IsAtY(pixel(ty))) {
                Bounce(BOUNCE_RIGHT);
                tx = BALL_MAX_X;
                angle += SPIN * paddle->GetYSpeed();
            } else {
                state = BALL_LOST;
            }
        } else {
            int f = pong2tetris(pixel(tx), pixel(ty));
            if (f >= 0)
                Contact(f, bucket, tetrad, next, option);
        }

        if (!reacted) {
            x = tx;
            y = ty;
        }
        // Written as "not inside" so that a position that is no number
        // counts as lost too.
        if (!(x >= BALL_MIN_X && x <= BALL_MAX_X && y >= BALL_MIN_Y && y <= BALL_MAX_Y))
            state = BALL_LOST;
        visible = true;
    } else {
        visible = !visible;
    }

    lastmove = get_ticks();

    if (state != BALL_BOUNCED && bounces > 0)
        bounces--;
    else if (state == BALL_BOUNCED && option->GetBallSpeedsUp() && speed < SPEED_UP_LIMIT)
        speed += SPEED_UP_STEP;
    return state;
}
