/*
 * Checks what the well and the piece paint, by reading tile ids back from the screen, and how the
 * well's Draw runs the break cycle. Sheets are written to disk first, since Bucket and Tetrad load
 * theirs on construction; a different first id per sheet shows which one a pixel came from. The
 * tests set the clock by hand between Draw calls: one Draw starts the flash, later ones show it,
 * and the one that ends it returns the number of rows removed.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>

#include "harness.h"
#include "core/sheet.h"
#include "sheet_fixture.h"
#include "tetris/tetris.h"

namespace {

// The tile drawn at well cell i, -1 for nothing.
int well_tile(int i)
{
    // Cell 57 is column 7, row 5, so its corner is at 120 + 56 = 176, 40 + 40 = 80. The id is read
    // at that corner and must fill the whole 8x8 square; -2 marks a square of mixed content, which
    // matches no tile.
    int x = 120 + 8 * (i % 10), y = 40 + 8 * (i / 10);
    int id = cell_at(test_screen(), x, y);
    return RegionIs(test_screen(), x, y, 8, 8, id) ? id : -2;
}

bool is_flash_tile(int id, int first = 0)
{
    // Tiles 7 and 15, the last of each row of eight, do not count: 14 passes because 14 % 8 is 6.
    // first is the id the sheet starts at.
    id -= first;
    return id >= 0 && id < 16 && id % 8 <= 6;
}

void clear_screen()
{
    // Draw paints nothing for empty cells, so without this the blocks of an earlier frame would
    // stay and be counted by drawn_pixels.
    SDL_FillRect(test_screen(), nullptr, 0);
}

class DrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The directory comes first because the sheet is written to a path relative to it. The
        // fixed seed makes the piece colours and the random flash tiles repeat.
        use_own_media_dir();
        write_pieces();
        srand(7);
    }
};

// Row 19 full but for its last cell, row 18 partly filled: AddBlock on 199
// completes row 19 and starts a break.
void pending_break(Bucket& b)
{
    for (int c = 0; c < 9; c++)
        b.cell[190 + c] = 16 | 1;
    // These two blocks mark row 18: once row 19 goes they are found at 191 and 194.
    b.cell[181] = 16 | 5;
    b.cell[184] = 16 | 2;
    b.AddBlock(199, 3);
    ASSERT_TRUE(b.IsBreaking(190));
}

// A piece of the wanted colour, found by drawing pieces until one has it.
void init_with_colour(Tetrad& t, int type, int colour)
{
    // The limit keeps a colour that never comes up from hanging the test. The assertion below
    // leaves only this helper, so the calling test goes on after a failure.
    for (int n = 0; n < 1000 && t.colour != colour; n++)
        t.Init(type);
    ASSERT_EQ(t.colour, colour);
}

}  // namespace

TEST_F(DrawTest, SettledBlocksUseRowOneByColour)
{
    // The low bits pick the tile: 22 is 16 | 6, so sx is 6 * 8 = 48. 19 and 3 both give 24, so bit
    // 16 makes no difference to the look.
    struct Case {
        int index, value, sx;
    } cases[] = {
        {0, 22, 48}, {9, 16, 0}, {57, 17, 8}, {100, 19, 24},
        {190, 21, 40}, {199, 3, 24}, {150, 6, 48},
    };
    Bucket b;
    for (const Case& c : cases)
        b.cell[c.index] = c.value;
    EXPECT_EQ(b.Draw(test_screen()), 0);
    for (const Case& c : cases)
        EXPECT_EQ(well_tile(c.index), tile(c.sx, 8)) << "value " << c.value;
    EXPECT_EQ(drawn_pixels(test_screen()), 64 * (int)(sizeof(cases) / sizeof(cases[0])))
        << "empty cells draw nothing";
}

TEST_F(DrawTest, PieceUsesItsColourTileAndThePreviewTileZero)
{
    for (int colour = 1; colour <= 6; colour++) {
        SCOPED_TRACE(colour);
        Tetrad t;
        init_with_colour(t, 0, colour);
        clear_screen();
        t.Draw(test_screen());
        for (int i = 0; i < t.count; i++)
            EXPECT_EQ(well_tile(t.block[i]), tile(8 * colour, 0)) << "block " << t.block[i];
        EXPECT_EQ(drawn_pixels(test_screen()), 64 * 4);

        clear_screen();
        t.Preview(test_screen());
        for (int i = 0; i < t.count; i++) {
            // The preview places blocks by their well index from an origin of 214, 88, so it needs
            // a piece still where Init put it.
            int x = 214 + 8 * (t.block[i] % 10), y = 88 + 8 * (t.block[i] / 10);
            EXPECT_TRUE(RegionIs(test_screen(), x, y, 8, 8, tile(0, 0)));
        }
        EXPECT_EQ(drawn_pixels(test_screen()), 64 * 4);
    }
}

TEST_F(DrawTest, PreviewOfEveryShapeStaysInTheBox)
{
    for (int type = 0; type < 7; type++) {
        Tetrad t;
        t.Init(type);
        clear_screen();
        t.Preview(test_screen());
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                if (cell_at(test_screen(), x, y) != -1) {
                    // The box is four columns by two rows: columns 3 to 6 give x from 214 + 24 =
                    // 238 to 214 + 48 + 7 = 269, rows 0 and 1 give y from 88 to 103.
                    ASSERT_TRUE(x >= 238 && x <= 269 && y >= 88 && y <= 103)
                        << "type " << type << " at " << x << "," << y;
                }
            }
    }
}

// The flash lasts from the first Draw that meets the flagged row until the
// first Draw more than 300 ms later, which removes the row before drawing.
TEST_F(DrawTest, BreakFlashesForMoreThan300msThenDrops)
{
    ticks_set(1000);
    Bucket b;
    pending_break(b);

    EXPECT_EQ(b.Draw(test_screen()), 0);
    EXPECT_EQ(b.breakStart, 1000u);
    EXPECT_EQ(well_tile(190), tile(0, 0)) << "the first flagged cell starts the flash";
    for (int i = 191; i < 200; i++)
        EXPECT_TRUE(is_flash_tile(well_tile(i))) << i;
    EXPECT_EQ(well_tile(181), tile(40, 8));

    std::set<int> seen;
    // 1300 is exactly 300 ms after the start and must still flash; the row goes only at 1301.
    for (Uint32 t : {1100u, 1250u, 1300u}) {
        ticks_set(t);
        clear_screen();
        EXPECT_EQ(b.Draw(test_screen()), 0) << t;
        EXPECT_EQ(b.breakStart, 1000u);
        for (int i = 190; i < 200; i++) {
            ASSERT_TRUE(b.IsBreaking(i));
            int id = well_tile(i);
            EXPECT_TRUE(is_flash_tile(id)) << i << " shows " << id;
            seen.insert(id);
        }
    }
    EXPECT_GT(seen.size(), 3u) << "random tiles while flashing";

    ticks_set(1301);
    clear_screen();
    EXPECT_EQ(b.Draw(test_screen()), 1);
    EXPECT_EQ(b.breakStart, 0u);
    // Row 18 came down to row 19 and is drawn there in this very frame.
    EXPECT_EQ(well_tile(191), tile(40, 8));
    EXPECT_EQ(well_tile(194), tile(16, 8));
    EXPECT_EQ(drawn_pixels(test_screen()), 2 * 64) << "row 18 is gone already";

    // The removed row is reported once; later frames return 0, so a caller adding up the results
    // does not count it twice.
    ticks_set(1400);
    EXPECT_EQ(b.Draw(test_screen()), 0);
    ticks_set(2000);
    EXPECT_EQ(b.Draw(test_screen()), 0);
}

TEST_F(DrawTest, LateDrawStillDropsOnce)
{
    ticks_set(5000);
    Bucket b;
    pending_break(b);
    b.cell[170] = 16;       // row 17 comes down with row 18
    b.Draw(test_screen());
    ticks_set(9000);
    EXPECT_EQ(b.Draw(test_screen()), 1);
    EXPECT_EQ(b.cell[180], 16);
    EXPECT_EQ(b.cell[191], 16 | 5);
    EXPECT_EQ(b.cell[170], 0);
    EXPECT_EQ(b.Draw(test_screen()), 0);
}

TEST_F(DrawTest, CellFlaggedAfterADropStartsItsOwnFlash)
{
    ticks_set(1000);
    Bucket b;
    pending_break(b);
    b.Draw(test_screen());
    ticks_set(1400);
    ASSERT_EQ(b.Draw(test_screen()), 1);

    // Only this cell is flagged, not column 0 of its row, so the Drop that ends the flash empties
    // the cell and leaves the row standing.
    b.DelBlock(194);        // the block that came down from row 18
    ticks_set(1401);
    clear_screen();
    EXPECT_EQ(b.Draw(test_screen()), 0);
    EXPECT_EQ(b.breakStart, 1401u);
    EXPECT_EQ(well_tile(194), tile(0, 0));
    EXPECT_EQ(well_tile(191), tile(40, 8));

    ticks_set(1701);
    EXPECT_EQ(b.Draw(test_screen()), 0);
    EXPECT_TRUE(b.IsBreaking(194));
    ticks_set(1702);
    clear_screen();
    EXPECT_EQ(b.Draw(test_screen()), 0) << "no row removed, one cell emptied";
    EXPECT_EQ(b.cell[194], 0);
    EXPECT_EQ(b.cell[191], 16 | 5);
    EXPECT_EQ(drawn_pixels(test_screen()), 64);
}

TEST_F(DrawTest, HolidaySheet)
{
    Bucket b;
    Tetrad t;
    init_with_colour(t, 3, 2);
    b.cell[0] = 22;
    {
        // A holiday sheet that cannot be loaded is reported, and the sheet already held stays in
        // use.
        StdoutCapture out;
        b.Xmas();
        t.Xmas();
        EXPECT_EQ(out.Text(),
                  "Failed to load bucket graphics media/pieces-xmas.png\n"
                  "Failed to load tetrad graphics media/pieces-xmas.png\n");
    }
    b.Draw(test_screen());
    t.Draw(test_screen());
    EXPECT_EQ(well_tile(0), tile(48, 8)) << "the normal look stays";
    EXPECT_EQ(well_tile(t.block[0]), tile(16, 0));

    // Ids in this sheet start at 100, so the same tile positions now read back 100 higher.
    write_pieces("media/pieces-xmas.png", 100);
    b.Xmas();
    t.Xmas();
    clear_screen();
    b.Draw(test_screen());
    t.Draw(test_screen());
    t.Preview(test_screen());
    EXPECT_EQ(well_tile(0), tile(48, 8, 100));
    EXPECT_EQ(well_tile(t.block[0]), tile(16, 0, 100));
    int px = 214 + 8 * (t.block[0] % 10), py = 88 + 8 * (t.block[0] / 10);
    EXPECT_TRUE(RegionIs(test_screen(), px, py, 8, 8, tile(0, 0, 100)));
}

TEST(DrawFaults, MissingSheetIsReportedAndNothingIsDrawn)
{
    use_own_media_dir();
    // The capture must start before the two objects are made, because their constructors print the
    // messages, in the order of declaration.
    StdoutCapture out;
    Bucket b;
    Tetrad t;
    EXPECT_EQ(out.Text(),
              "Failed to load bucket graphics media/pieces.png\n"
              "Failed to load tetrad graphics media/pieces.png\n");
    EXPECT_EQ(b.pieces, nullptr);
    EXPECT_EQ(t.pieces, nullptr);

    t.Init(2);
    for (int i = 150; i < 200; i++)
        b.cell[i] = 16 | (i % 7);
    b.DelBlock(160);
    ticks_set(1000);
    b.Draw(test_screen());
    t.Draw(test_screen());
    t.Preview(test_screen());
    b.Xmas();
    t.Xmas();
    ticks_set(2000);
    b.Draw(test_screen());
    t.Draw(test_screen());
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
}

// Without a sheet file the well still runs its break cycle: nothing is
// reloaded on every blit, so the flash is not reset and the row goes after
// 300 ms. The load message comes once, at construction.
TEST(DrawFaults, MissingSheetDoesNotStopTheBreak)
{
    use_own_media_dir();
    StdoutCapture out;
    Bucket b;
    b.Init(0);
    for (int c = 0; c < 9; c++)
        b.cell[190 + c] = 17;
    // This marker in row 18 shows the collapse without any drawing: it must end up at 195.
    b.cell[185] = 18;
    b.AddBlock(199, 2);
    ASSERT_TRUE(b.IsBreaking());
    ticks_set(1000);
    EXPECT_EQ(b.Draw(test_screen()), 0);
    EXPECT_EQ(b.breakStart, 1000u);
    ticks_set(1200);
    EXPECT_EQ(b.Draw(test_screen()), 0);
    ticks_set(1301);
    EXPECT_EQ(b.Draw(test_screen()), 1);
    EXPECT_FALSE(b.IsBreaking());
    EXPECT_EQ(b.cell[195], 18);
    EXPECT_EQ(out.Text(), "Failed to load bucket graphics media/pieces.png\n");
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
}

// A failed blit (onto a locked surface) reloads the sheet, which also
// resets a pending break: the flash starts over and the Drop that ends it
// empties the flagged cells without collapsing any row.
TEST_F(DrawTest, FailedBlitDuringABreakReloadsAndResetsIt)
{
    ticks_set(1000);
    Bucket b;
    pending_break(b);
    b.Draw(test_screen());
    ASSERT_EQ(b.breakStart, 1000u);
    // Three id ranges tell the sheets apart: 0 is the one loaded at construction, 300 the holiday
    // one, 100 the file that only a reload from here on can pick up.
    write_pieces("media/pieces-xmas.png", 300);
    b.Xmas();
    write_pieces("media/pieces.png", 100);

    ticks_set(1200);
    {
        LockedSurface locked;
        ASSERT_TRUE(locked.RefusesBlits());
        EXPECT_EQ(b.Draw(locked.Get()), 0);
        EXPECT_EQ(drawn_pixels(locked.Get()), 0);
    }
    // 19 and 0 are the values for no full row. The cells keep their breaking flags, so the flash
    // goes on, but the Drop has no rows to collapse.
    EXPECT_EQ(b.fullTop, 19);
    EXPECT_EQ(b.fullBottom, 0);
    SDL_Surface* screen = test_screen();

    ticks_set(1350);
    clear_screen();
    EXPECT_EQ(b.Draw(screen), 0) << "the old flash start no longer counts";
    EXPECT_EQ(well_tile(181), tile(40, 8, 100)) << "normal sheet reloaded, holiday look gone";
    Uint32 restart = b.breakStart;
    // The flash may restart within the Draw that reloaded the sheet or in the next one; both are
    // accepted, and the times below count from whichever it was.
    EXPECT_TRUE(restart == 1200u || restart == 1350u) << restart;

    ticks_set(restart + 300);
    EXPECT_EQ(b.Draw(screen), 0);
    EXPECT_TRUE(b.IsBreaking(190));
    ticks_set(restart + 301);
    clear_screen();
    EXPECT_EQ(b.Draw(screen), 0) << "no row counted";
    for (int i = 190; i < 200; i++)
        EXPECT_EQ(b.cell[i], 0) << i;
    EXPECT_EQ(b.cell[181], 16 | 5) << "row 18 did not come down";
    EXPECT_EQ(well_tile(181), tile(40, 8, 100));
    EXPECT_EQ(drawn_pixels(screen), 2 * 64);
}

// A sheet that went missing is loaded again by the first blit that fails.
TEST_F(DrawTest, LostSheetIsReloadedOnDraw)
{
    Bucket b;
    Tetrad t;
    init_with_colour(t, 1, 4);
    b.cell[55] = 18;
    // The sheets are freed behind the objects' backs, so the next blit of each has nothing to copy
    // from.
    free_sheet(&b.pieces);
    free_sheet(&t.pieces);
    b.Draw(test_screen());
    t.Draw(test_screen());
    EXPECT_NE(b.pieces, nullptr);
    EXPECT_NE(t.pieces, nullptr);
    EXPECT_EQ(well_tile(55), tile(16, 8));
    EXPECT_EQ(well_tile(t.block[0]), tile(32, 0));
    // One well cell and four piece blocks: the block whose blit failed is drawn in the same call,
    // after the reload, and not left out for a frame.
    EXPECT_EQ(drawn_pixels(test_screen()), 5 * 64);
}
