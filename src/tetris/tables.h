// What both the well's and the pieces' files use: the sprite sheets their
// blocks are drawn from, and the well's bounds.
#ifndef KLOB_TETRIS_TABLES_H
#define KLOB_TETRIS_TABLES_H

#include "tetris/tetris.h"

const char PIECES_PNG[] = "media/pieces.png";
const char PIECES_XMAS_PNG[] = "media/pieces-xmas.png";

inline bool in_well(int index)
{
    return index >= 0 && index < WELL_CELLS;
}

#endif
