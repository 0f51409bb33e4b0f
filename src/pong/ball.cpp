#include "pong/pong.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "core/sheet.h"
#include "core/ticks.h"
#include "option/option.h"
#include "tetris/tetris.h"

static const char PIECES_PNG[] = "media/pieces.png";
static const char PIECES_XMAS_PNG[] = "media/pieces-xmas.png";

static const SDL_Rect BALL_SPRITE = {0, 24, TILE, TILE};

static const double PI = 3.14159265;

// Headings up to this size are brought into 0..360 by steps of 360.
static const float MAX_PLAIN_ANGLE = 3600;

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
static int pixel(float v)
{
    if (v > -1e6f && v < 1e6f)
        return (int)v;
    return v < 0 ? -1000000 : 1000000;
}

static float sin_deg(float a)
{
    return (float)sin(a * PI / 180.0);
}

static float cos_deg(float a)
{
    return (float)cos(a * PI / 180.0);
}

Ball::Ball()
    : state(BALL_IN_PLAY), bounces(0), x(BALL_MIN_X), y(BALL_MIN_Y), angle(0), speed(0),
      startspeed(0), lastmove(0), launch(0), visible(false), reacted(false), pieces(nullptr)
{
    src = BALL_SPRITE;
    dest = SDL_Rect{0, 0, TILE, TILE};
    LoadGraphics();
}

Ball::~Ball()
{
    free_sheet(&pieces);
}

// Launch from a top corner, heading down into the well: side first, then
// the angle.
void Ball::Init(float launchSpeed)
{
    int side = rand() % 2;
    x = side == 1 ? BALL_MIN_X : RIGHT_CORNER_X;
    y = BALL_MIN_Y;
    angle = (float)(rand() % 45 + (side == 1 ? 292 : 202));
    speed = launchSpeed;
    startspeed = launchSpeed;
    state = BALL_IN_PLAY;
    lastmove = get_ticks();
    launch = lastmove + LAUNCH_DELAY_MS;
    visible = true;
    bounces = 0;
}

// After a pause: the pause is neither flight time nor launch delay.
void Ball::UpdateTime()
{
    Uint32 now = get_ticks();
    if (lastmove < launch)
        launch += now - lastmove;
    lastmove = now;
}

void Ball::Bounce(int type)
{
    bounces++;
    switch (type) {
    case BOUNCE_TOP:
    case BOUNCE_BOTTOM:
        angle = 360 - angle;
        break;
    case BOUNCE_RIGHT:
    case BOUNCE_LEFT:
        angle = angle <= 180 ? 180 - angle : 540 - angle;
        break;
    default:
        printf("Call to Ball::Bounce() made without proper direction\n");
        break;
    }
    state = BALL_BOUNCED;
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

void Ball::LoadGraphics()
{
    unreadable = !load_sheet(PIECES_PNG, &pieces);
    if (unreadable)
        printf("Failed to load ball graphics %s\n", PIECES_PNG);
    src = BALL_SPRITE;
}

void Ball::Xmas()
{
    if (!load_sheet(PIECES_XMAS_PNG, &pieces))
        printf("Failed to load ball graphics %s\n", PIECES_XMAS_PNG);
}

void Ball::Draw(SDL_Surface* screen)
{
    if (!visible)
        return;
    dest.x = (Sint16)pixel(x);
    dest.y = (Sint16)pixel(y);
    watched_blit(this, pieces, unreadable, &src, screen, dest);
}
