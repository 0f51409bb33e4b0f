#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "harness.h"
#include "tetris/tetris.h"

namespace {

// Fills row r except the cells listed as holes, with value v.
void fill_row(Bucket& b, int r, int v, int hole = -1)
{
    for (int c = 0; c < 10; c++)
        b.cell[r * 10 + c] = c == hole ? 0 : v;
}

// Completes row r by AddBlock on its last empty cell.
void complete_row(Bucket& b, int r, int colour)
{
    for (int c = 0; c < 10; c++)
        if (b.cell[r * 10 + c] == 0)
            b.AddBlock(r * 10 + c, colour);
}

int row_value(const Bucket& b, int r)
{
    return b.cell[r * 10 + 5];
}

}  // namespace

TEST(Bucket, InitEmptiesAndFillsOnlyTheJunkRows)
{
    Bucket b;
    b.Init(0);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);

    for (unsigned seed = 1; seed <= 50; seed++) {
        srand(seed);
        for (int i = 0; i < 200; i++)
            b.cell[i] = 99;
        b.Init(6);
        for (int i = 0; i < 140; i++)
            ASSERT_EQ(b.cell[i], 0) << "seed " << seed << " cell " << i;
        for (int i = 140; i < 200; i++)
            ASSERT_TRUE(b.cell[i] == 0 || (b.cell[i] >= 1 && b.cell[i] <= 6))
                << "starting junk has colours 1..6 without bit 4, got " << b.cell[i];
    }
}

// Runs of filled cells never pass ten, but a run may go on into the next row;
// a full row can only come from a run that started in column 0 and carries
// no breaking flag.
TEST(Bucket, InitRunsStopAtTenCells)
{
    Bucket b;
    bool sawTen = false, sawWrappedRun = false;
    for (unsigned seed = 1; seed <= 3000; seed++) {
        srand(seed);
        b.Init(20);
        int run = 0, runStart = 0;
        for (int i = 0; i < 200; i++) {
            if (b.cell[i] != 0) {
                if (run == 0)
                    runStart = i;
                run++;
                ASSERT_LE(run, 10) << "seed " << seed;
                if (run >= 2 && i % 10 == 0)
                    sawWrappedRun = true;
                if (run == 10) {
                    sawTen = true;
                    if (runStart % 10 == 0) {
                        EXPECT_FALSE(b.IsBreaking(runStart));
                    }
                }
            } else {
                run = 0;
            }
        }
    }
    EXPECT_TRUE(sawTen);
    EXPECT_TRUE(sawWrappedRun);
    EXPECT_FALSE(b.IsBreaking());
}

TEST(Bucket, InitOutsideTheWellStaysInside)
{
    Bucket b;
    b.Init(25);      // more rows than the well has: the whole well
    b.Init(-3);      // fewer than none: empty
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);
}

TEST(Bucket, AddJunkPushesUpAndAddsALineWithOneHole)
{
    Bucket b;
    for (unsigned seed = 1; seed <= 40; seed++) {
        srand(seed);
        b.Init(0);
        for (int r = 0; r < 20; r++)
            b.cell[r * 10 + 3] = (r % 6) + 1;   // a marker per row
        b.cell[0] = 5;                          // top row, lost after the push
        b.cell[57] = 16 | 32;                   // a breaking block moves up with its cell
        b.fullTop = 19;
        b.fullBottom = 0;
        int before[200];
        memcpy(before, b.cell, sizeof(before));

        b.AddJunk();

        for (int i = 0; i < 190; i++)
            ASSERT_EQ(b.cell[i], before[i + 10]);
        int empty = 0;
        for (int c = 0; c < 10; c++) {
            int v = b.cell[190 + c];
            if (v == 0)
                empty++;
            else
                ASSERT_TRUE(v >= 16 && v <= 22) << v;
        }
        EXPECT_EQ(empty, 1);
        EXPECT_EQ(b.cell[47], 16 | 32);
        EXPECT_EQ(b.fullTop, 19);
        EXPECT_EQ(b.fullBottom, 0);
    }
}

TEST(Bucket, AddJunkDrawsTheHoleFirstThenEachCell)
{
    srand(77);
    int hole = rand() % 10;
    int expect[10];
    for (int c = 0; c < 10; c++)
        expect[c] = c == hole ? 0 : (rand() % 7) | 16;

    Bucket b;
    b.Init(0);
    srand(77);
    b.AddJunk();
    for (int c = 0; c < 10; c++)
        EXPECT_EQ(b.cell[190 + c], expect[c]) << "column " << c;
}

TEST(Bucket, OutOfRangeIndicesChangeNothing)
{
    Bucket b;
    b.Init(0);
    fill_row(b, 19, 17, 4);
    int before[200];
    memcpy(before, b.cell, sizeof(before));
    for (int index : {-1, 200, 201, -10, INT_MIN, INT_MAX}) {
        b.AddBlock(index, 3);
        b.DelBlock(index);
        EXPECT_FALSE(b.IsEmpty(index));
        EXPECT_FALSE(b.IsBreaking(index));
    }
    EXPECT_EQ(memcmp(before, b.cell, sizeof(before)), 0);
    EXPECT_EQ(b.fullTop, 19);
    EXPECT_EQ(b.fullBottom, 0);
}

TEST(Bucket, AddBlockStoresAndFlagsACompletedRow)
{
    Bucket b;
    b.Init(0);
    b.AddBlock(42, 5);
    EXPECT_EQ(b.cell[42], 21);
    EXPECT_FALSE(b.IsBreaking());
    EXPECT_EQ(b.fullTop, 19);

    fill_row(b, 17, 18, 9);
    b.AddBlock(179, 2);
    for (int c = 0; c < 10; c++)
        EXPECT_TRUE(b.IsBreaking(170 + c));
    EXPECT_EQ(b.cell[179], 18 | 32);
    EXPECT_EQ(b.fullTop, 17);
    EXPECT_EQ(b.fullBottom, 17);
    EXPECT_TRUE(b.IsBreaking());
}

// Rows 15 and 17 completed in one cycle: both go, the rows above close up.
TEST(Bucket, DropCollapsesTwoSeparateRows)
{
    Bucket b;
    b.Init(0);
    for (int r = 0; r < 20; r++)
        fill_row(b, r, r == 0 || r == 1 ? 0 : (r % 6) + 1, 0);   // each row one hole in column 0
    for (int r = 0; r < 20; r++)
        b.cell[r * 10 + 5] = 64 * (r + 1) + 1;                  // tell the rows apart
    b.cell[0] = b.cell[10] = 0;
    b.AddBlock(150, 1);
    b.AddBlock(170, 1);
    EXPECT_EQ(b.fullTop, 15);
    EXPECT_EQ(b.fullBottom, 17);

    EXPECT_EQ(b.Drop(), 2);
    auto marker = [](int r) { return 64 * (r + 1) + 1; };
    EXPECT_EQ(row_value(b, 17), marker(16));
    EXPECT_EQ(row_value(b, 16), marker(14));
    for (int r = 2; r <= 15; r++)
        EXPECT_EQ(row_value(b, r), marker(r - 2)) << "row " << r;
    EXPECT_EQ(row_value(b, 18), marker(18));
    EXPECT_EQ(row_value(b, 19), marker(19));
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(b.cell[i], 0) << "rows 0 and 1 end empty";
    EXPECT_EQ(b.fullTop, 19);
    EXPECT_EQ(b.fullBottom, 0);
    EXPECT_FALSE(b.IsBreaking());
}

TEST(Bucket, DropWithOnlyBrokenBlocksEmptiesThemInPlace)
{
    Bucket b;
    b.Init(0);
    fill_row(b, 18, 19, 2);
    fill_row(b, 19, 20, 7);
    b.DelBlock(185);
    b.DelBlock(190);
    b.DelBlock(100);            // empty: nothing to break
    EXPECT_EQ(b.cell[100], 0);
    EXPECT_EQ(b.fullTop, 19);
    EXPECT_EQ(b.fullBottom, 0);

    EXPECT_EQ(b.Drop(), 0);
    EXPECT_EQ(b.cell[185], 0);
    EXPECT_EQ(b.cell[190], 0);
    EXPECT_EQ(b.cell[184], 19);
    EXPECT_EQ(b.cell[191], 20);
    EXPECT_EQ(b.cell[187], 19);
}

TEST(Bucket, StartOverWithNothingPendingEmptiesTheWell)
{
    Bucket b;
    srand(3);
    b.Init(8);
    b.AddBlock(50, 4);
    b.StartOver();
    EXPECT_EQ(b.fullTop, 19);
    EXPECT_EQ(b.fullBottom, 0);
    EXPECT_EQ(b.Drop(), 0);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);
}

// StartOver on top of a pending row: every row from fullBottom up whose
// column 0 holds a block goes and is counted; the other flagged cells stay
// flagged and go one cycle later.
TEST(Bucket, StartOverWhileARowIsPending)
{
    Bucket b;
    b.Init(0);
    fill_row(b, 11, 21);
    fill_row(b, 12, 22, 0);     // column 0 empty: survives the collapse
    fill_row(b, 13, 20);
    fill_row(b, 15, 19, 6);
    fill_row(b, 17, 18);        // below fullBottom: untouched
    b.AddBlock(156, 1);
    ASSERT_EQ(b.fullTop, 15);
    ASSERT_EQ(b.fullBottom, 15);
    b.StartOver();

    EXPECT_EQ(b.Drop(), 3);     // rows 15, 13, 11
    EXPECT_EQ(b.cell[145], 22 | 32) << "row 12 moved down to row 14, flags kept";
    EXPECT_EQ(b.cell[140], 0);
    for (int i = 0; i < 140; i++)
        ASSERT_EQ(b.cell[i], 0);
    for (int i = 150; i < 160; i++)
        ASSERT_EQ(b.cell[i], 0) << "old row 14, empty";
    EXPECT_EQ(b.cell[175], 18 | 32);
    EXPECT_TRUE(b.IsBreaking());

    EXPECT_EQ(b.Drop(), 0);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);
}

// A row goes when its column-0 cell is flagged, whatever flagged it.
TEST(Bucket, DropRemovesARowFlaggedOnlyInColumnZero)
{
    Bucket b;
    b.Init(0);
    fill_row(b, 14, 17, 3);
    b.cell[14 * 10 + 5] = 99;
    b.DelBlock(140);
    fill_row(b, 16, 18, 0);
    b.cell[16 * 10 + 5] = 77;
    complete_row(b, 16, 2);

    EXPECT_EQ(b.Drop(), 2);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);
}

TEST(Bucket, AddBlockOverFlaggedCells)
{
    Bucket b;
    b.Init(0);
    fill_row(b, 19, 17, 4);
    b.DelBlock(192);
    b.AddBlock(192, 5);
    EXPECT_EQ(b.cell[192], 21) << "a fresh block, not breaking";
    EXPECT_FALSE(b.IsBreaking(192));

    b.AddBlock(194, 1);         // completes the row: all flagged
    for (int c = 0; c < 10; c++)
        ASSERT_TRUE(b.IsBreaking(190 + c));
    b.AddBlock(193, 6);         // into the flagged row: it is complete again
    for (int c = 0; c < 10; c++)
        ASSERT_TRUE(b.IsBreaking(190 + c));
    EXPECT_EQ(b.cell[193], 22 | 32);
    EXPECT_EQ(b.Drop(), 1);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(b.cell[i], 0);
}

TEST(Bucket, GreyOutClearsFlags)
{
    Bucket b;
    srand(11);
    b.Init(5);
    b.AddBlock(20, 3);
    b.DelBlock(20);
    fill_row(b, 10, 19, 1);
    b.AddBlock(101, 4);
    ASSERT_TRUE(b.IsBreaking());
    int before[200];
    memcpy(before, b.cell, sizeof(before));

    b.GreyOut();
    for (int i = 0; i < 200; i++)
        EXPECT_EQ(b.cell[i], before[i] ? 16 : 0);
    EXPECT_FALSE(b.IsBreaking());
}
