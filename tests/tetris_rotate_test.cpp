/*
 * Checks Tetrad::Rotate, which turns a piece around block[0] and, where the plain turn does not
 * fit, tries shifted places before it refuses. A test sets up a well, writes the piece's cells
 * directly, turns it, and compares the cells in their stored order along with the move count. A
 * refused turn leaves both as they were. The number of blocks decides how far the shifts reach.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "tetris/tetris.h"

namespace {

std::vector<int> blocks(const Tetrad& t)
{
    return std::vector<int>(t.block, t.block + t.count);
}

void set_blocks(Tetrad& t, const std::vector<int>& cells)
{
    // Init resets the move count and the landed flag; the cells are then overwritten as given,
    // with the first one as the pivot.
    t.Init(0);
    t.count = (int)cells.size();
    for (size_t i = 0; i < cells.size(); i++)
        t.block[i] = cells[i];
}

struct Case {
    const char* what;
    std::vector<int> before;
    bool clockwise;
    bool turned;
    std::vector<int> after;   // equals before when refused
};

}  // namespace

TEST(Rotate, InAnEmptyWell)
{
    // Clockwise, an offset of r rows and c columns becomes c rows and -r columns: in the bar 4, 3,
    // 5, 6 block 3 would go above row 0, so all shift down one and the pivot is 14. In these cases
    // the drop reaches count / 2 - 1 rows: one for four blocks, two for six, three for eight.
    const Case cases[] = {
        {"bar cw drops one row", {4, 3, 5, 6}, true, true, {14, 4, 24, 34}},
        {"bar ccw never drops two rows", {4, 3, 5, 6}, false, false, {4, 3, 5, 6}},
        {"bar one row down ccw", {14, 13, 15, 16}, false, true, {24, 34, 14, 4}},
        {"T cw", {5, 4, 6, 15}, true, true, {15, 5, 25, 14}},
        {"T ccw", {5, 4, 6, 15}, false, true, {15, 25, 5, 16}},
        {"square cw moves left", {4, 5, 14, 15}, true, true, {4, 14, 3, 13}},
        {"square ccw reorders", {4, 5, 14, 15}, false, true, {14, 4, 15, 5}},
        {"bar at the right wall", {59, 49, 69, 79}, true, true, {58, 59, 57, 56}},
        {"bar at the left wall kicks two right", {50, 40, 60, 70}, true, true, {52, 53, 51, 50}},
        {"two blocks try no drop", {4, 3}, true, false, {4, 3}},
        {"three blocks try no drop", {4, 3, 5}, true, false, {4, 3, 5}},
        {"four blocks never try two rows down", {4, 3, 2, 5}, true, false, {4, 3, 2, 5}},
        {"six blocks drop two rows", {4, 3, 2, 5, 6, 7}, true, true, {24, 14, 4, 34, 44, 54}},
        {"six blocks never try three rows down", {4, 3, 2, 1, 5, 6}, true, false, {4, 3, 2, 1, 5, 6}},
        {"eight blocks drop three rows", {4, 3, 2, 1, 5, 6, 7, 8}, true, true,
         {34, 24, 14, 4, 44, 54, 64, 74}},
    };
    for (const Case& c : cases) {
        Bucket well;
        well.Init(0);
        Tetrad t;
        set_blocks(t, c.before);
        t.moves = 0;
        EXPECT_EQ(t.Rotate(&well, c.clockwise), c.turned) << c.what;
        EXPECT_EQ(blocks(t), c.after) << c.what;
        EXPECT_EQ(t.GetMoves(), c.turned ? 1 : 0) << c.what;
    }
}

// A joined block ten rows and one column from another: the plain turn
// folds both onto cell 139 ({149, 139, 148, 158, 139}), and every kick
// folds or leaves the well, so the piece stays as it was.
TEST(Rotate, NeverFoldsTwoBlocksOntoOneCell)
{
    Bucket well;
    well.Init(0);
    Tetrad t;
    // 148 turns to 149 - 10 = 139, and 47, ten rows up and two columns left of the pivot, to 149 -
    // 20 + 10 = 139 as well.
    set_blocks(t, {149, 148, 58, 59, 47});
    EXPECT_FALSE(t.Rotate(&well, true));
    EXPECT_EQ(blocks(t), (std::vector<int>{149, 148, 58, 59, 47}));
}

// A full well with a horizontal piece in row 10 and a free shaft in
// column 3, rows 7..12: the turn fits only three columns to the left, which
// six blocks reach and four do not.
TEST(Rotate, KicksGrowWithTheNumberOfBlocks)
{
    struct {
        std::vector<int> piece;
        bool turned;
        std::vector<int> after;
    } table[] = {
        {{106, 103, 104, 105, 107, 108}, true, {103, 73, 83, 93, 113, 123}},
        {{106, 103, 104, 105}, false, {106, 103, 104, 105}},
    };
    for (auto& row : table) {
        Bucket well;
        well.Init(0);
        for (int i = 0; i < 200; i++)
            well.cell[i] = 17;
        for (int c = 3; c <= 8; c++)
            well.cell[100 + c] = 0;
        // Around 106 the six blocks turn into 76..126 in column 6, and three columns to the left
        // that is exactly this shaft. Four blocks reach only two columns, so column 3 stays out of
        // range.
        for (int r = 7; r <= 12; r++)
            well.cell[r * 10 + 3] = 0;

        Tetrad t;
        set_blocks(t, row.piece);
        EXPECT_EQ(t.Rotate(&well, true), row.turned) << row.piece.size() << " blocks";
        EXPECT_EQ(blocks(t), row.after) << row.piece.size() << " blocks";
    }
}

TEST(Rotate, TheStackBlocksAndBreakingBlocksDoNot)
{
    Bucket well;
    well.Init(0);
    for (int i = 0; i < 200; i++)
        well.cell[i] = 17;
    const std::vector<int> tee = {85, 84, 86, 95};
    for (int b : tee)
        well.cell[b] = 0;

    Tetrad t;
    set_blocks(t, tee);
    t.moves = 2;
    // Both turns need cell 75 above the pivot, which is filled.
    EXPECT_FALSE(t.Rotate(&well, true));
    EXPECT_FALSE(t.Rotate(&well, false));
    EXPECT_EQ(blocks(t), tee);
    EXPECT_EQ(t.GetMoves(), 2);

    // Bit 32 marks a cell as breaking; cells that are zero must stay zero, or they would no longer
    // be empty.
    for (int i = 0; i < 200; i++)
        if (well.cell[i])
            well.cell[i] |= 32;
    EXPECT_TRUE(t.Rotate(&well, true));
    EXPECT_EQ(blocks(t), (std::vector<int>{85, 75, 95, 84}));
    EXPECT_EQ(t.GetMoves(), 3);
}

TEST(Rotate, OneBlockAndNoBlockAlwaysTurn)
{
    Bucket well;
    well.Init(0);
    for (const std::vector<int>& cells : {std::vector<int>{57}, std::vector<int>{}}) {
        Tetrad t;
        set_blocks(t, cells);
        t.moves = 0;
        // The pivot turns onto itself and an empty piece has nothing to collide, so each call
        // succeeds and counts as a move.
        EXPECT_TRUE(t.Rotate(&well, true));
        EXPECT_TRUE(t.Rotate(&well, false));
        EXPECT_EQ(blocks(t), cells);
        EXPECT_EQ(t.GetMoves(), 2);
    }
}

TEST(Rotate, AfterThePivotIsBrokenTheNextBlockTurnsIt)
{
    Bucket well;
    well.Init(0);
    Tetrad t;
    t.Init(5);                  // 5, 4, 6, 15
    for (int i = 0; i < 3; i++)
        t.MoveDown(&well);      // 35, 34, 36, 45
    // Removal closes the gap in order, leaving 34, 36, 45. Around 34, block 36 goes two rows down
    // to 54 and 45 goes to 43.
    t.DelBlock(35);             // 34 is the pivot now
    t.moves = 0;
    EXPECT_TRUE(t.Rotate(&well, true));
    EXPECT_EQ(blocks(t), (std::vector<int>{34, 54, 43}));
}
