// The well and the falling pieces.
#ifndef KLOB_TETRIS_H
#define KLOB_TETRIS_H

#include <SDL.h>

// Cell values: 0 empty, colour in bits 0-2 (0 grey, 1..6 piece colours).
enum {
    CELL_COLOUR = 7,
    CELL_PLACED = 16,     // stored by AddBlock, AddJunk and GreyOut
    CELL_BREAKING = 32    // flashing, gone at the next Drop
};

enum {
    WELL_COLUMNS = 10,
    WELL_ROWS = 20,
    WELL_CELLS = 200,
    WELL_X = 120,         // screen position of cell 0
    WELL_Y = 40,
    PREVIEW_X = 214,      // screen position of preview cell 0
    PREVIEW_Y = 88,
    TILE = 8,
    BREAK_FLASH_MS = 300
};

class Bucket {
public:
    int cell[WELL_CELLS];  // row * 10 + column, row 0 at the top
    int fullTop;           // smallest row completed since the last collapse; 19 when none
    int fullBottom;        // largest row completed since the last collapse; 0 when none
    Uint32 breakStart;     // start of the running flash, 0 when none
    SDL_Surface* pieces;   // block sprite sheet
    SDL_Rect src;
    SDL_Rect dest;

    Bucket();
    ~Bucket();

    void Init(int junkRows);
    void AddJunk();
    void AddBlock(int index, int colour);
    void DelBlock(int index);
    bool IsEmpty(int index);
    bool IsBreaking(int index);
    bool IsBreaking();
    void GreyOut();
    void StartOver();
    int Drop();

    void LoadGraphics();
    void Xmas();
    int Draw(SDL_Surface* screen);

private:
    bool unreadable = false;   // the last load found no sheet file
    void Blit(SDL_Surface* screen);
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
};

enum { TETRAD_MAX_BLOCKS = 8 };

class Tetrad {
public:
    int type;
    int block[TETRAD_MAX_BLOCKS];  // cell indices; entry 0 is the rotation pivot
    int count;
    SDL_Surface* pieces;
    SDL_Rect src;                  // the piece's colour tile
    SDL_Rect dest;
    int colour;                    // 1..6
    int moves;                     // changes since Init
    bool landed;

    Tetrad();
    ~Tetrad();

    void Init(int type);
    int GetType();
    bool IsAt(int index);
    bool AddBlock(int index);
    void DelBlock(int index);
    bool HasLanded();
    int GetMoves();
    bool MoveLeft(Bucket* bucket);
    bool MoveRight(Bucket* bucket);
    bool MoveUp(Bucket* bucket);
    bool MoveDown(Bucket* bucket);
    bool Rotate(Bucket* bucket, bool clockwise);

    void LoadGraphics();
    void Xmas();
    void Draw(SDL_Surface* screen);
    void Preview(SDL_Surface* screen);

private:
    bool unreadable = false;   // the last load found no sheet file
    bool Move(Bucket* bucket, int step);
    void Blit(SDL_Surface* screen, SDL_Rect* tile);
    Tetrad(const Tetrad&) = delete;
    Tetrad& operator=(const Tetrad&) = delete;
};

#endif
