// The well: its cells, junk, landing blocks, line breaks and drawing.
#include "tetris/tetris.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/sheet.h"
#include "core/ticks.h"
#include "tetris/tables.h"

// fullTop above fullBottom in value means that no completed row is pending. Starting them at the
// last row and at 0 lets AddBlock widen the span with plain comparisons: the first full row r sets
// both to r.
Bucket::Bucket()
    : fullTop(WELL_ROWS - 1), fullBottom(0), breakStart(0), pieces(nullptr)
{
    memset(cell, 0, sizeof(cell));
    src = SDL_Rect{0, 0, TILE, TILE};
    dest = SDL_Rect{0, 0, TILE, TILE};
    LoadGraphics();
}

Bucket::~Bucket()
{
    free_sheet(&pieces);
}

void Bucket::Init(int junkRows)
{
    memset(cell, 0, sizeof(cell));

    // Junk fills from the bottom: with two rows and ten columns it starts 20 cells before the end.
    // Asking for more rows than the well has starts at cell 0.
    int first = WELL_CELLS - WELL_COLUMNS * junkRows;
    if (first < 0)
        first = 0;
    int run = 0;
    for (int i = first; i < WELL_CELLS; i++) {
        if ((rand() & 1) && run <= 9) {
            cell[i] = rand() % 6 + 1;
            run++;
        } else {
            run = 0;
        }
    }
}

void Bucket::AddJunk()
{
    // Source and target overlap, hence memmove. The top row is lost and the bottom row is then
    // overwritten.
    memmove(cell, cell + WELL_COLUMNS, sizeof(int) * (WELL_CELLS - WELL_COLUMNS));

    int hole = rand() % WELL_COLUMNS;
    int* row = cell + WELL_CELLS - WELL_COLUMNS;
    // The colour may come out as 0; CELL_PLACED keeps such a cell from counting as empty.
    for (int c = 0; c < WELL_COLUMNS; c++)
        row[c] = c == hole ? 0 : (rand() % 7) | CELL_PLACED;
}

void Bucket::AddBlock(int index, int colour)
{
    if (!in_well(index))
        return;
    cell[index] = colour | CELL_PLACED;

    int r = index / WELL_COLUMNS;
    int* row = cell + r * WELL_COLUMNS;
    for (int c = 0; c < WELL_COLUMNS; c++)
        if (row[c] == 0)
            return;
    // A full row is only flagged here. Its cells stay, and still count as filled, until Drop
    // removes them after the flash.
    for (int c = 0; c < WELL_COLUMNS; c++)
        row[c] |= CELL_BREAKING;
    if (r < fullTop)
        fullTop = r;
    if (r > fullBottom)
        fullBottom = r;
}

void Bucket::DelBlock(int index)
{
    // An empty cell must not be flagged: any nonzero value counts as filled.
    if (in_well(index) && cell[index] != 0)
        cell[index] |= CELL_BREAKING;
}

// Outside the well there is nothing to enter: not empty, not breaking.
bool Bucket::IsEmpty(int index)
{
    return in_well(index) && cell[index] == 0;
}

bool Bucket::IsBreaking(int index)
{
    return in_well(index) && (cell[index] & CELL_BREAKING) != 0;
}

bool Bucket::IsBreaking()
{
    for (int i = 0; i < WELL_CELLS; i++)
        if (cell[i] & CELL_BREAKING)
            return true;
    return false;
}

void Bucket::GreyOut()
{
    for (int i = 0; i < WELL_CELLS; i++)
        if (cell[i] != 0)
            cell[i] = CELL_PLACED;
}

void Bucket::StartOver()
{
    // The row span is left alone, so with no completed row pending Drop empties these cells in
    // place and returns 0.
    for (int i = 0; i < WELL_CELLS; i++)
        if (cell[i] != 0)
            cell[i] |= CELL_BREAKING;
}

// Removes what is flagged. With a completed row pending, rows from
// fullBottom up whose column-0 cell is flagged go and the rest close up;
// otherwise flagged cells just empty.
int Bucket::Drop()
{
    int count = 0;

    if (fullTop > fullBottom) {
        for (int i = 0; i < WELL_CELLS; i++)
            if (cell[i] & CELL_BREAKING)
                cell[i] = 0;
    } else {
        // target is where the next kept row lands. With rows 5 and 3 full, row 4 moves to 5 and
        // rows 2, 1, 0 move to 4, 3, 2; target ends at 1, so rows 0 and 1 are cleared and 2 is
        // returned.
        int target = fullBottom;
        for (int r = fullBottom; r >= 0; r--) {
            if (cell[r * WELL_COLUMNS] & CELL_BREAKING) {
                count++;
            } else {
                if (target != r)
                    memcpy(cell + target * WELL_COLUMNS, cell + r * WELL_COLUMNS,
                           sizeof(int) * WELL_COLUMNS);
                target--;
            }
        }
        if (target >= 0)
            memset(cell, 0, sizeof(int) * WELL_COLUMNS * (target + 1));
    }

    fullTop = WELL_ROWS - 1;
    fullBottom = 0;
    return count;
}

void Bucket::LoadGraphics()
{
    unreadable = !load_sheet(PIECES_PNG, &pieces);
    if (unreadable)
        printf("Failed to load bucket graphics %s\n", PIECES_PNG);
    src.w = TILE;
    src.h = TILE;
    // Loading also resets the flash clock and the row span, but leaves the flags in the cells.
    breakStart = 0;
    fullTop = WELL_ROWS - 1;
    fullBottom = 0;
}

void Bucket::Xmas()
{
    if (!load_sheet(PIECES_XMAS_PNG, &pieces))
        printf("Failed to load bucket graphics %s\n", PIECES_XMAS_PNG);
}

void Bucket::Blit(SDL_Surface* screen)
{
    watched_blit(this, pieces, unreadable, &src, screen, dest);
}

int Bucket::Draw(SDL_Surface* screen)
{
    int result = 0;

    // Drop runs before the cells are drawn, so the removed ones are already gone from this frame.
    // The caller gets the row count from this one call; other calls return 0.
    if (breakStart != 0 && get_ticks() - breakStart > BREAK_FLASH_MS) {
        result = Drop();
        breakStart = 0;
    }

    for (int i = 0; i < WELL_CELLS; i++) {
        dest.x = WELL_X + TILE * (i % WELL_COLUMNS);
        dest.y = WELL_Y + TILE * (i / WELL_COLUMNS);
        int v = cell[i];
        if (v & CELL_BREAKING) {
            if (breakStart == 0) {
                src.x = 0;
                src.y = 0;
                Blit(screen);
                breakStart = get_ticks();
            } else {
                // These draws come from the same rand() sequence as junk and piece colours, so
                // changing how many are made changes the game that follows from a given seed.
                src.x = (rand() % 7) * TILE;
                src.y = (rand() % 2) * TILE;
                Blit(screen);
            }
        } else if (v != 0) {
            src.x = (v & CELL_COLOUR) * TILE;
            src.y = TILE;
            Blit(screen);
        }
    }
    return result;
}
