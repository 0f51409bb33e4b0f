// The pieces: a piece's blocks, its moves and rotation, and its drawing.
#include "tetris/tetris.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/sheet.h"
#include "tetris/tables.h"

// Spawn shapes, entry 0 first; anything outside 0..5 is the bar.
static const int SPAWN[7][4] = {
    {5, 4, 15, 16},
    {15, 6, 14, 5},
    {5, 4, 6, 14},
    {5, 4, 6, 16},
    {4, 5, 14, 15},
    {5, 4, 6, 15},
    {4, 3, 5, 6},
};

// A new piece has no blocks, so it draws nothing until Init gives it a shape.
Tetrad::Tetrad()
    : type(0), count(0), pieces(nullptr), colour(0), moves(0), landed(false)
{
    memset(block, 0, sizeof(block));
    src = SDL_Rect{0, 0, TILE, TILE};
    dest = SDL_Rect{0, 0, TILE, TILE};
    LoadGraphics();
}

Tetrad::~Tetrad()
{
    free_sheet(&pieces);
}

void Tetrad::Init(int t)
{
    type = t;
    // An out-of-range t gets the bar's shape, but type keeps the value passed, and GetType returns
    // that. Entry 0 of a shape is the block that Rotate turns the others about.
    const int* shape = SPAWN[(t >= 0 && t <= 5) ? t : 6];
    for (int i = 0; i < 4; i++)
        block[i] = shape[i];
    count = 4;
    colour = rand() % 6 + 1;
    moves = 0;
    landed = false;
    src = SDL_Rect{(Sint16)(colour * TILE), 0, TILE, TILE};
}

int Tetrad::GetType()
{
    return type;
}

bool Tetrad::IsAt(int index)
{
    for (int i = 0; i < count; i++)
        if (block[i] == index)
            return true;
    return false;
}

bool Tetrad::AddBlock(int index)
{
    // Refusing a cell already held keeps the blocks distinct. A joined block goes to the end of
    // the list, so the pivot in entry 0 stays the same.
    if (!in_well(index) || IsAt(index) || count >= TETRAD_MAX_BLOCKS)
        return false;
    block[count++] = index;
    moves++;
    return true;
}

void Tetrad::DelBlock(int index)
{
    // Counted even if the piece has no block at index.
    moves++;
    for (int i = 0; i < count; i++) {
        if (block[i] == index) {
            // Closing the gap keeps the order; when entry 0 goes, the next block becomes the
            // pivot.
            for (int j = i; j + 1 < count; j++)
                block[j] = block[j + 1];
            count--;
            break;
        }
    }
    // A piece that has lost its last block can never come to rest, so it counts as landed at once.
    if (count <= 0)
        landed = true;
}

bool Tetrad::HasLanded()
{
    return landed;
}

int Tetrad::GetMoves()
{
    return moves;
}

// A block may step into an empty cell or one that is about to vanish.
static bool can_enter(Bucket* bucket, int index)
{
    return bucket->IsEmpty(index) || bucket->IsBreaking(index);
}

static bool at_edge(int b, int step)
{
    // Cells are numbered row by row, so a sideways step could slip into a neighbouring row: with
    // ten columns, 20 - 1 is 19, the far end of the row above. Any step not listed is treated as a
    // step up.
    switch (step) {
    case -1: return b % WELL_COLUMNS == 0;
    case 1: return b % WELL_COLUMNS == WELL_COLUMNS - 1;
    case WELL_COLUMNS: return b >= WELL_CELLS - WELL_COLUMNS;
    default: return b < WELL_COLUMNS;
    }
}

bool Tetrad::Move(Bucket* bucket, int step)
{
    // Every block is checked before one is shifted, so a refused move leaves the piece as it was.
    // An empty piece passes the check, which is why MoveDown tests count first.
    for (int i = 0; i < count; i++) {
        int b = block[i];
        if (at_edge(b, step) || !can_enter(bucket, b + step))
            return false;
    }
    for (int i = 0; i < count; i++)
        block[i] += step;
    moves++;
    return true;
}

bool Tetrad::MoveLeft(Bucket* bucket)
{
    return Move(bucket, -1);
}

bool Tetrad::MoveRight(Bucket* bucket)
{
    return Move(bucket, 1);
}

bool Tetrad::MoveUp(Bucket* bucket)
{
    return Move(bucket, -WELL_COLUMNS);
}

bool Tetrad::MoveDown(Bucket* bucket)
{
    if (count > 0 && Move(bucket, WELL_COLUMNS))
        return true;
    // Blocked below: the blocks are copied into the well one at a time, and AddBlock flags a row
    // as soon as it is filled. The piece keeps its own list.
    for (int i = 0; i < count; i++)
        bucket->AddBlock(block[i], colour);
    landed = true;
    return false;
}

// Turns the candidate in place about its entry 0.
static void turn(int* cand, int n, bool clockwise)
{
    int pr = cand[0] / WELL_COLUMNS;
    int pc = cand[0] % WELL_COLUMNS;
    for (int i = 1; i < n; i++) {
        int br = cand[i] / WELL_COLUMNS;
        int bc = cand[i] % WELL_COLUMNS;
        // With ten columns and the pivot at 15, block 16 to its right goes to 15 + 10 * 1 + 0 =
        // 25, below it. The sum may leave the well or run across a row's end; fits rejects those
        // results.
        if (clockwise)
            cand[i] = cand[0] + WELL_COLUMNS * (bc - pc) + (pr - br);
        else
            cand[i] = cand[0] - WELL_COLUMNS * (bc - pc) - (pr - br);
    }
}

static bool fits(Bucket* bucket, const int* cand, int n)
{
    bool col0 = false, col9 = false;
    int lo = WELL_COLUMNS, hi = -1;
    for (int i = 0; i < n; i++) {
        if (!in_well(cand[i]) || !can_enter(bucket, cand[i]))
            return false;
        // A turn that folds two blocks onto one cell (a joined block
        // wrapped across a row) would lose one of them.
        for (int j = 0; j < i; j++)
            if (cand[j] == cand[i])
                return false;
        int c = cand[i] % WELL_COLUMNS;
        col0 |= c == 0;
        col9 |= c == WELL_COLUMNS - 1;
        if (c < lo)
            lo = c;
        if (c > hi)
            hi = c;
    }
    // A valid index can still have wrapped round a side wall: cells 9 and 10 are neighbours by
    // number but lie in columns 9 and 0. Touching both walls, or spreading over too many columns
    // for n blocks, is taken as such a wrap.
    return !(col0 && col9) && hi - lo <= n;
}

bool Tetrad::Rotate(Bucket* bucket, bool clockwise)
{
    int n = count;
    if (n < 0)
        n = 0;
    if (n > TETRAD_MAX_BLOCKS)
        n = TETRAD_MAX_BLOCKS;

    int saved[TETRAD_MAX_BLOCKS];
    bool leftWall = false, rightWall = false;
    for (int i = 0; i < n; i++) {
        saved[i] = block[i];
        leftWall |= block[i] % WELL_COLUMNS == 0;
        rightWall |= block[i] % WELL_COLUMNS == WELL_COLUMNS - 1;
    }

    // A single block turns onto itself, so it succeeds without a check, yet still counts as a
    // move.
    int k_max = n / 2;
    if (k_max == 0) {
        moves++;
        return true;
    }

    // Shifts to try, in order: none, then per distance k left, right and
    // (except for the last k) down. Against a wall the sideways shift
    // toward it is replaced by no shift.
    int shifts[1 + 3 * (TETRAD_MAX_BLOCKS / 2)];
    int tries = 0;
    shifts[tries++] = 0;
    // Four blocks clear of both walls try 0, -1, 1, 10, -2, 2 with ten columns.
    for (int k = 1; k <= k_max; k++) {
        shifts[tries++] = leftWall ? 0 : -k;
        shifts[tries++] = rightWall ? 0 : k;
        if (k < k_max)
            shifts[tries++] = WELL_COLUMNS * k;
    }

    // Each try starts again from saved, so shifts do not add up, and block changes only on
    // success. Cells 5, 4, 6, 15 turned clockwise in an empty well fail unshifted, since 4 goes to
    // -5, and also when shifted sideways by one. Shifted down, they become 15, 14, 16, 25 and turn
    // to 15, 5, 25, 14, which fits.
    for (int t = 0; t < tries; t++) {
        int cand[TETRAD_MAX_BLOCKS];
        for (int i = 0; i < n; i++)
            cand[i] = saved[i] + shifts[t];
        turn(cand, n, clockwise);
        if (fits(bucket, cand, n)) {
            for (int i = 0; i < n; i++)
                block[i] = cand[i];
            moves++;
            return true;
        }
    }
    return false;
}

void Tetrad::LoadGraphics()
{
    unreadable = !load_sheet(PIECES_PNG, &pieces);
    if (unreadable)
        printf("Failed to load tetrad graphics %s\n", PIECES_PNG);
}

void Tetrad::Xmas()
{
    // Only the sheet changes; src still picks the tile, so both sheets need the same layout.
    if (!load_sheet(PIECES_XMAS_PNG, &pieces))
        printf("Failed to load tetrad graphics %s\n", PIECES_XMAS_PNG);
}

void Tetrad::Blit(SDL_Surface* screen, SDL_Rect* tile)
{
    watched_blit(this, pieces, unreadable, tile, screen, dest);
}

void Tetrad::Draw(SDL_Surface* screen)
{
    for (int i = 0; i < count && i < TETRAD_MAX_BLOCKS; i++) {
        dest.x = WELL_X + TILE * (block[i] % WELL_COLUMNS);
        dest.y = WELL_Y + TILE * (block[i] / WELL_COLUMNS);
        Blit(screen, &src);
    }
}

void Tetrad::Preview(SDL_Surface* screen)
{
    // The preview uses the sheet's first tile instead of src, so the colour Init chose does not
    // show. Block indexes serve as offsets from the preview's own origin.
    SDL_Rect tile = {0, 0, TILE, TILE};
    for (int i = 0; i < count && i < TETRAD_MAX_BLOCKS; i++) {
        dest.x = PREVIEW_X + TILE * (block[i] % WELL_COLUMNS);
        dest.y = PREVIEW_Y + TILE * (block[i] / WELL_COLUMNS);
        Blit(screen, &tile);
    }
}
