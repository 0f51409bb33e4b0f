/*
 * Checks the life of a piece: its spawn shape and colour, its moves against walls and stack, its
 * landing, and the adding and removing of single blocks. Moves read the well and change only the
 * piece until MoveDown finds no room; then it returns false, marks the piece as landed and writes
 * its blocks into the well. Successful moves are counted, and refused ones leave the cells and the
 * count alone.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "harness.h"
#include "tetris/tetris.h"

namespace {

std::vector<int> blocks(const Tetrad& t)
{
    return std::vector<int>(t.block, t.block + t.count);
}

void set_blocks(Tetrad& t, std::vector<int> cells)
{
    // Init comes first because it sets the count and cells that are replaced here; the order given
    // is the order stored, with the pivot first.
    t.Init(0);
    t.count = (int)cells.size();
    for (size_t i = 0; i < cells.size(); i++)
        t.block[i] = cells[i];
}

// Gives each test its own piece and an empty well; the test still has to call Init on the piece to
// choose its shape.
struct Empty : testing::Test {
    Bucket well;
    Tetrad piece;
    void SetUp() override { well.Init(0); }
};

}  // namespace

TEST(Tetrad, InitGivesTheSpawnShapes)
{
    // Types outside 0..6 get the bar of type 6, but GetType still returns the number passed in.
    struct { int type; std::vector<int> cells; } table[] = {
        {0, {5, 4, 15, 16}}, {1, {15, 6, 14, 5}}, {2, {5, 4, 6, 14}},
        {3, {5, 4, 6, 16}}, {4, {4, 5, 14, 15}}, {5, {5, 4, 6, 15}},
        {6, {4, 3, 5, 6}}, {7, {4, 3, 5, 6}}, {-1, {4, 3, 5, 6}}, {1000, {4, 3, 5, 6}},
    };
    Tetrad t;
    for (auto& row : table) {
        // Stale values show that Init resets the count and the landed flag itself.
        t.moves = 9;
        t.landed = true;
        t.Init(row.type);
        EXPECT_EQ(blocks(t), row.cells) << "type " << row.type;
        EXPECT_EQ(t.GetType(), row.type);
        EXPECT_EQ(t.GetMoves(), 0);
        EXPECT_FALSE(t.HasLanded());
        EXPECT_GE(t.colour, 1);
        EXPECT_LE(t.colour, 6);
        EXPECT_EQ(t.src.x, t.colour * 8);
        EXPECT_EQ(t.src.y, 0);
        EXPECT_EQ(t.src.w, 8);
        EXPECT_EQ(t.src.h, 8);
    }
}

TEST(Tetrad, InitDrawsTheColourWithOneRandCall)
{
    srand(1234);
    int colour = rand() % 6 + 1;
    int after = rand();
    Tetrad t;
    // Seeding again after construction keeps any random draw made there out of the comparison; the
    // next rand() must then be the second of the sequence.
    srand(1234);
    t.Init(3);
    EXPECT_EQ(t.colour, colour);
    EXPECT_EQ(rand(), after);
}

TEST_F(Empty, MovesStopAtTheWalls)
{
    piece.Init(2);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(piece.MoveLeft(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{1, 0, 2, 10}));
    // Cells are plain indices, so without a wall check block 10 would become 9, the right end of
    // the row above.
    EXPECT_FALSE(piece.MoveLeft(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{1, 0, 2, 10}));
    EXPECT_EQ(piece.GetMoves(), 4);

    piece.Init(6);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(piece.MoveRight(&well));
    // Block 9 is in column 9; one more would be 10, the start of the next row.
    EXPECT_FALSE(piece.MoveRight(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{7, 6, 8, 9}));
    EXPECT_EQ(piece.GetMoves(), 3);

    piece.Init(4);
    EXPECT_FALSE(piece.MoveUp(&well));
    EXPECT_EQ(piece.GetMoves(), 0);
}

TEST_F(Empty, MoveDownLandsOnTheFloor)
{
    piece.Init(5);
    piece.colour = 3;
    int steps = 0;
    while (piece.MoveDown(&well))
        steps++;
    // The lowest block starts in row 1 and reaches row 19 after 18 steps; the next call lands the
    // piece.
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(piece.GetMoves(), 18) << "the landing itself is no move";
    EXPECT_TRUE(piece.HasLanded());
    for (int i : {185, 184, 186, 195})
        EXPECT_EQ(well.cell[i], 3 | 16) << i;
    EXPECT_EQ(well.cell[194], 0);
}

TEST_F(Empty, StackBlocksStopMovesButNotDiagonally)
{
    piece.Init(4);              // 4, 5, 14, 15
    well.cell[26] = 17;         // diagonal below right: no obstacle
    EXPECT_TRUE(piece.MoveDown(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{14, 15, 24, 25}));
    // A move looks at the target cells alone: 25 + 1 is 26, which is filled.
    EXPECT_FALSE(piece.MoveRight(&well)) << "26 is beside 25";
    well.cell[33] = 17;
    EXPECT_TRUE(piece.MoveLeft(&well)) << "33 is only diagonal to 24";
    // After the left move the piece is at 13, 14, 23, 24, so 23 + 10 hits the block.
    EXPECT_FALSE(piece.MoveDown(&well));    // 33 is under 23 now
    EXPECT_TRUE(piece.HasLanded());
    EXPECT_EQ(well.cell[23], piece.colour | 16);
}

TEST_F(Empty, BreakingCellsDoNotBlock)
{
    piece.Init(6);              // 4, 3, 5, 6
    well.cell[14] = 18 | 32;
    EXPECT_TRUE(piece.MoveDown(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{14, 13, 15, 16}));

    // The piece lies over the flagged cell without changing it; landing replaces the whole value,
    // so the breaking bit goes as well.
    well.cell[24] = 17;         // under 14: lands, overwriting the breaking cell
    EXPECT_FALSE(piece.MoveDown(&well));
    EXPECT_EQ(well.cell[14], piece.colour | 16);
}

TEST_F(Empty, MoveUpUnderTheStack)
{
    piece.Init(4);
    for (int i = 0; i < 5; i++)
        piece.MoveDown(&well);
    well.cell[45] = 17;
    // The piece is at 54, 55, 64, 65, and 45 is right above 55.
    EXPECT_FALSE(piece.MoveUp(&well));
    well.cell[45] = 17 | 32;
    EXPECT_TRUE(piece.MoveUp(&well));
    EXPECT_EQ(blocks(piece), (std::vector<int>{44, 45, 54, 55}));
    // Five steps down and one up; the refused try is not counted.
    EXPECT_EQ(piece.GetMoves(), 6);
}

TEST_F(Empty, AddBlockRefusals)
{
    piece.Init(4);
    // 4 is already part of the piece, -1 and 200 are outside the well.
    for (int bad : {4, -1, 200})
        EXPECT_FALSE(piece.AddBlock(bad)) << bad;
    EXPECT_EQ(piece.GetMoves(), 0);
    EXPECT_EQ(piece.count, 4);

    // These cells do not touch the square, so a block need not be adjacent to be accepted.
    for (int c : {30, 31, 32, 33})
        EXPECT_TRUE(piece.AddBlock(c));
    EXPECT_EQ(piece.count, 8);
    EXPECT_EQ(piece.GetMoves(), 4);
    // Eight blocks are the limit, so a ninth is refused even though its cell is free.
    EXPECT_FALSE(piece.AddBlock(40));
    EXPECT_EQ(piece.count, 8);
    EXPECT_EQ(piece.GetMoves(), 4);
    EXPECT_EQ(blocks(piece), (std::vector<int>{4, 5, 14, 15, 30, 31, 32, 33}));
}

TEST_F(Empty, DelBlockKeepsTheOrderAndCountsAlways)
{
    piece.Init(2);              // 5, 4, 6, 14
    // No block is at 77, yet the call counts as a move.
    piece.DelBlock(77);
    EXPECT_EQ(piece.GetMoves(), 1);
    EXPECT_EQ(blocks(piece), (std::vector<int>{5, 4, 6, 14}));

    piece.DelBlock(5);          // the pivot: 4 takes over
    EXPECT_EQ(blocks(piece), (std::vector<int>{4, 6, 14}));
    EXPECT_EQ(piece.GetMoves(), 2);
    EXPECT_FALSE(piece.HasLanded());

    piece.DelBlock(6);
    piece.DelBlock(14);
    EXPECT_FALSE(piece.HasLanded());
    piece.DelBlock(4);
    EXPECT_EQ(piece.count, 0);
    // Removing the last block counts as landing, so a piece broken to nothing does not stay in
    // play.
    EXPECT_TRUE(piece.HasLanded());
    EXPECT_EQ(piece.GetMoves(), 5);
}

TEST_F(Empty, APieceWithoutBlocks)
{
    set_blocks(piece, {});
    piece.moves = 0;
    EXPECT_TRUE(piece.MoveLeft(&well));
    EXPECT_TRUE(piece.MoveRight(&well));
    EXPECT_TRUE(piece.MoveUp(&well));
    EXPECT_EQ(piece.GetMoves(), 3);
    // With nothing left to fall, MoveDown lands at once, which also ends a loop that runs until it
    // returns false.
    EXPECT_FALSE(piece.MoveDown(&well));
    EXPECT_TRUE(piece.HasLanded());
    EXPECT_EQ(piece.GetMoves(), 3);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(well.cell[i], 0);
}

TEST_F(Empty, LandingCompletesARow)
{
    // Leaves columns 3..6 open, just where the bar of type 6 comes down.
    for (int c = 0; c < 10; c++)
        if (c < 3 || c > 6)
            well.cell[190 + c] = 17;
    piece.Init(6);
    while (piece.MoveDown(&well))
        ;
    for (int c = 0; c < 10; c++)
        EXPECT_TRUE(well.IsBreaking(190 + c));
    // One completed row makes top and bottom of the pending range the same.
    EXPECT_EQ(well.fullTop, 19);
    EXPECT_EQ(well.fullBottom, 19);
}
