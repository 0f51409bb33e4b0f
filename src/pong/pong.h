// The paddles, the ball and the conversions between screen pixels and well
// cells.
#ifndef KLOB_PONG_H
#define KLOB_PONG_H

#include <SDL.h>

// The four paddles around the well: the top and bottom ones share x and
// sizex, the left and right ones share y and sizey. Sizes count 8-pixel
// segments.
class Paddle {
public:
    int x;               // left edge of the top and bottom paddles
    int y;               // top edge of the side paddles
    int sizex;           // 4..20
    int sizey;           // 4..40
    float xspeed;        // step of the last move that changed x, halved per Draw
    float yspeed;
    SDL_Surface* pieces;
    SDL_Rect src;
    SDL_Rect dest;

    Paddle();
    ~Paddle();

    void Init(int sx, int sy);
    int MoveX(int dx);
    int MoveY(int dy);
    int MouseMoved(int dx, int dy);
    float GetXSpeed();
    float GetYSpeed();
    int IsAtX(int bx);
    int IsAtY(int by);

    void LoadGraphics();
    void Xmas();
    void Draw(SDL_Surface* screen);

private:
    bool unreadable = false;   // the last load found no sheet file
    void ClampX();
    void ClampY();
    void Blit(SDL_Surface* screen);
    Paddle(const Paddle&) = delete;
    Paddle& operator=(const Paddle&) = delete;
};

class Bucket;
class Tetrad;
class Option;

// Outcomes of a ball step.
enum {
    BALL_LOST = 0,
    BALL_IN_PLAY = 1,
    BALL_BOUNCED = 2
};

// Contact and bounce sides, named by the way the ball is heading.
enum {
    BOUNCE_TOP = 1,
    BOUNCE_BOTTOM = 2,
    BOUNCE_RIGHT = 3,
    BOUNCE_LEFT = 4
};

// The 8x8 ball flying inside the well. Headings are degrees counter-
// clockwise from "right", with the screen's y axis pointing down.
class Ball {
public:
    int state;           // BALL_LOST, BALL_IN_PLAY or BALL_BOUNCED
    int bounces;         // +1 per bounce, -1 per step without one
    float x;             // top-left corner, screen pixels
    float y;
    float angle;
    float speed;         // pixels per second
    float startspeed;    // speed of the last Init, kept for relaunches
    Uint32 lastmove;     // tick of the last step
    Uint32 launch;       // the ball waits, blinking, until this tick
    bool visible;
    bool reacted;        // a contact took effect during this step
    SDL_Surface* pieces;
    SDL_Rect src;
    SDL_Rect dest;

    Ball();
    ~Ball();

    void Init(float speed);
    void UpdateTime();
    void Bounce(int type);
    int Move(Paddle* paddle, Bucket* bucket, Tetrad* tetrad, Tetrad* next, Option* option);
    void ReactWithStack(int cell, int hit, int side, Bucket* bucket, Option* option);
    void ReactWithTetrad(int cell, int hit, int side, Tetrad* tetrad, Tetrad* next,
                         Bucket* bucket, Option* option);

    void LoadGraphics();
    void Xmas();
    void Draw(SDL_Surface* screen);

private:
    bool unreadable = false;   // the last load found no sheet file
    void Contact(int f, Bucket* bucket, Tetrad* tetrad, Tetrad* next, Option* option);
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;
};

// The well cell holding pixel (x, y), -1 outside the well.
int pong2tetris(int x, int y);
// Pixel position of a cell's left and top edges, -1 for no cell.
int tetris2pongx(int index);
int tetris2pongy(int index);

#endif
