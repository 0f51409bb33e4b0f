// The ball: its launch, bounces off the edges, the pause clock and its
// drawing.
#include "pong/pong.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "core/sheet.h"
#include "core/ticks.h"
#include "option/option.h"
#include "pong/ball_geometry.h"
#include "tetris/tetris.h"

static const char PIECES_PNG[] = "media/pieces.png";
static const char PIECES_XMAS_PNG[] = "media/pieces-xmas.png";

static const SDL_Rect BALL_SPRITE = {0, 24, TILE, TILE};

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
    // Angles above 180 head down the screen. From the left corner 292 to 336 leads right, from the
    // right corner 202 to 246 leads left, so the ball starts into the well.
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
    // Still waiting to launch, so the delay moves on by the length of the pause. With lastmove
    // 1000, launch 1300 and now 5000, launch becomes 5300 and 300 ms remain. lastmove must keep
    // its old value until this is done.
    if (lastmove < launch)
        launch += now - lastmove;
    lastmove = now;
}

// Only turns the heading and records the bounce; Move puts the ball back on the edge and adds the
// paddle's spin. Move also takes one off the count on steps without a bounce, and relaunches the
// ball once it passes 20.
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
        // Mirrors left and right while staying within 0 to 360: 30 becomes 150, and 330 becomes
        // 210.
        angle = angle <= 180 ? 180 - angle : 540 - angle;
        break;
    default:
        printf("Call to Ball::Bounce() made without proper direction\n");
        break;
    }
    state = BALL_BOUNCED;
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
