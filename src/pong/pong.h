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

// The well cell holding pixel (x, y), -1 outside the well.
int pong2tetris(int x, int y);
// Pixel position of a cell's left and top edges, -1 for no cell.
int tetris2pongx(int index);
int tetris2pongy(int index);

#endif
