/*
 * Checks how the game loads its pictures and paints them, by comparing the test screen with a
 * model built in the test. The usual path is to write solid-coloured files into the media
 * directory, call load_graphics to fill the global surface slots, set the tick counter, draw, and
 * compare with Expected. The colours encode cell numbers, so a wrong pixel names the image it came
 * from. The slots, the screen and the tick counter are shared by the tests, so files must be
 * written before a load, and a test that expects black must start from a cleared screen. Captured
 * stdout is compared as well, because the messages show which loads and blits failed.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "harness.h"
#include "media/graphics.h"
#include "option/option.h"
#include "sheet_fixture.h"

namespace {

// Hand-made stand-ins for the screen images, in load order. Each is one
// solid fixture cell, except the background, whose row y is cell y, so a
// pixel read back tells which image (and which background row) is there.
// The icons are narrower than the rule panel, so the panel shows beside
// them.
struct Image {
    // The address of the global pointer, not the surface itself: a reload puts another surface in
    // the slot, and this table must still find it.
    SDL_Surface** slot;
    const char* file;
    // Size the file is written with, and also the area Expected::Put marks on the model screen.
    int w, h;
};

// The position in this table gives each image its cell number and the order in which load messages
// are expected, so a moved row changes both.
const Image IMAGES[] = {
    {&back, "background.png", 320, 240},
    {&zone, "playzone.png", 96, 176},
    {&title, "klob.png", 154, 46},
    {&scorebg, "score.png", 80, 32},
    {&timebg, "time.png", 80, 32},
    {&timeup, "timeup.png", 160, 88},
    {&rulebg, "rulespark.png", 72, 64},
    {&ballbounce, "ball-bounce.png", 40, 32},
    {&ballignore, "ball-ignore.png", 40, 32},
    {&balljoin, "ball-join.png", 40, 32},
    {&balldie, "ball-die.png", 40, 32},
    {&tetradmove, "tetrad-move.png", 40, 32},
    {&tetradignore, "tetrad-ignore.png", 40, 32},
    {&tetradjoin, "tetrad-join.png", 40, 32},
    {&tetradbreak, "tetrad-break.png", 40, 32},
    {&tetraddie, "tetrad-die.png", 40, 32},
    {&tetradrotate, "tetrad-rotate.png", 40, 32},
    {&tetraddrop, "tetrad-drop.png", 40, 32},
    {&stackbreak, "stack-break.png", 40, 32},
    {&stackignore, "stack-ignore.png", 40, 32},
    {&stackjoin, "stack-join.png", 40, 32},
    {&stackdie, "stack-die.png", 40, 32},
    {&stacklinebreak, "stack-linebreak.png", 40, 32},
    {&nextbg, "next.png", 44, 48},
    {&icon, "icon.png", 32, 32},
    {&gameover, "gameover.png", 160, 88},
    {&youlose, "youlose.png", 160, 88},
};
const int NUM_IMAGES = sizeof(IMAGES) / sizeof(IMAGES[0]);

// Returns a reference into IMAGES itself, not a copy; id_of subtracts the start of the table from
// its address to get the index.
const Image& image_of(SDL_Surface** slot)
{
    for (const Image& im : IMAGES)
        if (im.slot == slot)
            return im;
    ADD_FAILURE() << "no such slot";
    // ADD_FAILURE does not leave the function, so something valid must still be returned; the test
    // is already marked as failed.
    return IMAGES[0];
}

// The cell of a solid image; gen tells apart files written anew.
int id_of(SDL_Surface** slot, int gen = 0)
{
    // For example, zone is at index 1, so it is 1001 as first written and 1101 in generation 1.
    // With 27 images a generation stays within its hundred, and all ids stay clear of the
    // background's rows 0 to 239.
    return 1000 + 100 * gen + (int)(&image_of(slot) - IMAGES);
}

// The background ignores gen: its rows have the same cells in every generation, so it cannot show
// whether a reload took place.
void write_image(const Image& im, int gen = 0)
{
    FixtureSheet sheet(im.w, im.h);
    if (im.slot == &back) {
        for (int y = 0; y < im.h; y++)
            sheet.Fill(0, y, im.w, 1, y);
    } else {
        sheet.Fill(0, 0, im.w, im.h, id_of(im.slot, gen));
    }
    // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(sheet.Save((std::string("media/") + im.file).c_str()));
}

// Writes every image but the missing one, which is removed.
void write_all_but(const char* missing = nullptr, int gen = 0)
{
    // Writing the others again matters in loops over missing files: it brings back the one the
    // previous case removed.
    for (const Image& im : IMAGES) {
        if (!missing || std::string(missing) != im.file)
            write_image(im, gen);
        else
            remove((std::string("media/") + im.file).c_str());
    }
}

// What the screen should show, cell by cell; -1 is black.
class Expected {
public:
    // Starts all black, so whatever a test does not put here must be black on the screen too.
    Expected() : cells(320 * 240, -1) {}

    // Row y shows image row y - offset, wrapped around. In C++ the remainder of a negative number
    // is negative, hence the second step: with offset 100, screen row 0 gives -100, then 140,
    // while screen row 100 gives 0.
    void Background(int offset)
    {
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                cells[y * 320 + x] = ((y - offset) % 240 + 240) % 240;
    }

    // Overwrites what was put before, as a later blit does, so calls must follow the drawing
    // order. Parts off the screen are dropped: a 40x32 icon at -10,-5 leaves 30x27 cells.
    void Put(SDL_Surface** slot, int x0, int y0, int gen = 0)
    {
        const Image& im = image_of(slot);
        for (int y = y0; y < y0 + im.h; y++)
            for (int x = x0; x < x0 + im.w; x++)
                if (x >= 0 && y >= 0 && x < 320 && y < 240)
                    cells[y * 320 + x] = id_of(slot, gen);
    }

    // The play screen's panels in drawing order for the given icons,
    // leaving out a missing image.
    void Panels(SDL_Surface** ball1, SDL_Surface** piece, SDL_Surface** ball2,
                SDL_Surface** stack, int gen = 0, SDL_Surface** missing = nullptr)
    {
        // Each rule panel has to come before its two icons, or it would cover them. It is 72x64
        // and the icons are 40x32, one below the other (72 + 32 = 104), so a strip 32 pixels wide
        // stays visible on the right.
        struct {
            SDL_Surface** slot;
            int x, y;
        } draws[] = {
            {&zone, 112, 32}, {&scorebg, 224, 32}, {&timebg, 32, 32},
            {&rulebg, 32, 72}, {ball1, 32, 72}, {piece, 32, 104},
            {&rulebg, 32, 144}, {ball2, 32, 144}, {stack, 32, 176},
            {&nextbg, 232, 80},
        };
        // The default nullptr matches no slot, and neither does &back, so in both cases every
        // panel is put.
        for (const auto& d : draws)
            if (d.slot != missing)
                Put(d.slot, d.x, d.y, gen);
    }

    // Returns an AssertionResult so that EXPECT_TRUE prints the text. Only the first wrong pixel,
    // in row order, is described; the rest are just counted.
    testing::AssertionResult Shown()
    {
        int wrong = 0;
        std::string first;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                int got = cell_at(test_screen(), x, y), want = cells[y * 320 + x];
                // The increment runs only for a mismatch, and its old value is 0 only for the
                // first one.
                if (got != want && wrong++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") shows " +
                            std::to_string(got) + ", expected " + std::to_string(want);
            }
        if (wrong == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << wrong << " pixels wrong, first " << first;
    }

private:
    std::vector<int> cells;
};

// Default rules as the constructor leaves them are replaced by these, so
// that every test knows its icons.
void set_rules(Option& o, int balltetrad, int tetradball, int ballstack, int stackball)
{
    o.ruleballtetrad = balltetrad;
    o.ruletetradball = tetradball;
    o.ruleballstack = ballstack;
    o.rulestackball = stackball;
}

void clear_screen()
{
    // A null rectangle means the whole surface.
    SDL_FillRect(test_screen(), nullptr, 0);
}

class ScreenTest : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so changed rules do not carry over,
    // unlike the global surface slots.
    Option opt;

    void SetUp() override
    {
        use_own_media_dir();
        set_rules(opt, 1, 1, 1, 1);   // ballbounce, tetradmove, ballbounce, stackbreak
        ticks_set(0);
    }

    // Frame at tick 0 with every image there and the rules above.
    Expected FullFrame(int gen = 0)
    {
        Expected e;
        e.Background(0);
        e.Panels(&ballbounce, &tetradmove, &ballbounce, &stackbreak, gen);
        return e;
    }
};

}  // namespace

TEST_F(ScreenTest, LoadGraphicsFillsEverySlotFromItsFile)
{
    write_all_but();
    StdoutCapture out;
    load_graphics();
    EXPECT_EQ(out.Text(), "");
    for (const Image& im : IMAGES) {
        SCOPED_TRACE(im.file);
        SDL_Surface* s = *im.slot;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, im.w);
        EXPECT_EQ(s->h, im.h);
        EXPECT_EQ(s->format->Amask, 0u) << "a file without alpha is held without it";
        // The far corner shows that the picture was loaded to its end; for the background that is
        // row 239.
        EXPECT_EQ(cell_at(s, im.w - 1, im.h - 1), im.slot == &back ? im.h - 1 : id_of(im.slot));
    }

    // A second load replaces every slot with what the files hold now.
    write_all_but(nullptr, 1);
    load_graphics();
    for (const Image& im : IMAGES) {
        if (im.slot != &back) {
            EXPECT_EQ(cell_at(*im.slot, 0, 0), id_of(im.slot, 1)) << im.file;
        }
    }
}

TEST_F(ScreenTest, EveryMissingImageIsReportedInLoadOrder)
{
    write_all_but();
    // Fills the slots first, so the nullptr checks at the end show that a failed load empties
    // them, not merely that they were never filled.
    load_graphics();
    for (const Image& im : IMAGES)
        remove((std::string("media/") + im.file).c_str());
    StdoutCapture out;
    load_graphics();
    std::string want;
    for (const Image& im : IMAGES)
        want += std::string("Couldn't load image media/") + im.file + ".\n";
    EXPECT_EQ(out.Text(), want);
    for (const Image& im : IMAGES)
        EXPECT_EQ(*im.slot, nullptr) << im.file;
}

TEST_F(ScreenTest, BackgroundMovesDownOnePixelEvery80Milliseconds)
{
    write_all_but();
    load_graphics();
    // The offset is ms / 80, rounded down, modulo 240, so a full turn takes 19200 ms. The largest
    // tick value gives 53687091 steps, which leaves 51; arithmetic in signed 32 bits would go
    // wrong there.
    struct Case {
        Uint32 ms;
        int offset;
    } cases[] = {
        {0, 0}, {79, 0}, {80, 1}, {8000, 100}, {19199, 239}, {19200, 0},
        {8000 + 3 * 19200, 100}, {4294967295u, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        clear_screen();
        ticks_set(c.ms);
        StdoutCapture out;
        // With false only the background is drawn; the panels come with true.
        draw_bg(false, test_screen(), &opt);
        EXPECT_EQ(out.Text(), "");
        // Every pixel is background: the copy at offset and the one at
        // offset - 240, and nothing else.
        Expected e;
        e.Background(c.offset);
        EXPECT_TRUE(e.Shown());
    }
}

TEST_F(ScreenTest, FullFrameDrawsThePanelsInPlaceOverTheBackground)
{
    write_all_but();
    load_graphics();
    // An offset of 100 shows that the panels stay put while the background moves.
    ticks_set(8000);
    StdoutCapture out;
    draw_bg(true, test_screen(), &opt);
    EXPECT_EQ(out.Text(), "");
    Expected e;
    e.Background(100);
    e.Panels(&ballbounce, &tetradmove, &ballbounce, &stackbreak);
    EXPECT_TRUE(e.Shown());
}

TEST_F(ScreenTest, PiecePanelIconsFollowTheRules)
{
    write_all_but();
    load_graphics();
    // A balltetrad of 6 gives both join icons whatever tetradball says. Otherwise the ball's icon
    // follows tetradball and the piece's icon follows balltetrad, so the two are crossed. Values
    // outside the known ones fall back to ballbounce and tetradmove, as the rows with 7, -1 and 3
    // expect.
    struct Case {
        int balltetrad, tetradball;
        SDL_Surface** ball;
        SDL_Surface** piece;
    } cases[] = {
        {6, 1, &balljoin, &tetradjoin},   // joins tetrad, tetrad bounces ball
        {6, 0, &balljoin, &tetradjoin},
        {6, 2, &balljoin, &tetradjoin},
        {0, 0, &ballignore, &tetradignore},
        {1, 2, &balldie, &tetradmove},
        {2, 1, &ballbounce, &tetradrotate},
        {3, 1, &ballbounce, &tetradbreak},
        {4, 0, &ballignore, &tetraddrop},
        {5, 2, &balldie, &tetraddie},
        {7, 1, &ballbounce, &tetradmove},
        {-1, 3, &ballbounce, &tetradmove},
        {0, -1, &ballbounce, &tetradignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balltetrad << "/" << c.tetradball);
        // The stack rules stay fixed, so the two lower icons must not change with the upper pair.
        set_rules(opt, c.balltetrad, c.tetradball, 1, 1);
        draw_bg(true, test_screen(), &opt);
        EXPECT_TRUE(RegionIs(test_screen(), 32, 72, 40, 32, id_of(c.ball)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 104, 40, 32, id_of(c.piece)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 144, 40, 32, id_of(&ballbounce)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 176, 40, 32, id_of(&stackbreak)));
    }
}

TEST_F(ScreenTest, StackPanelIconsFollowTheRules)
{
    write_all_but();
    load_graphics();
    // Crossed in the same way: 4 in ballstack joins both, otherwise stackball picks the ball's
    // icon and ballstack the stack's. Unknown values, as in 5/7 and -1/-1, give ballbounce and
    // stackbreak.
    struct Case {
        int ballstack, stackball;
        SDL_Surface** ball;
        SDL_Surface** stack;
    } cases[] = {
        {0, 2, &balldie, &stackignore},   // ignores stack, stack kills ball
        {4, 0, &balljoin, &stackjoin},
        {4, 2, &balljoin, &stackjoin},
        {1, 0, &ballignore, &stackbreak},
        {2, 1, &ballbounce, &stacklinebreak},
        {3, 2, &balldie, &stackdie},
        {5, 7, &ballbounce, &stackbreak},
        {-1, -1, &ballbounce, &stackbreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ballstack << "/" << c.stackball);
        set_rules(opt, 1, 1, c.ballstack, c.stackball);
        draw_bg(true, test_screen(), &opt);
        EXPECT_TRUE(RegionIs(test_screen(), 32, 144, 40, 32, id_of(c.ball)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 176, 40, 32, id_of(c.stack)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 72, 40, 32, id_of(&ballbounce)));
        EXPECT_TRUE(RegionIs(test_screen(), 32, 104, 40, 32, id_of(&tetradmove)));
    }
}

TEST_F(ScreenTest, TitleAndEndPictures)
{
    write_all_but();
    load_graphics();
    // The pictures are centred across only: (320 - 154) / 2 = 83 and (320 - 160) / 2 = 80. The
    // change of picture is tested on both sides of 15000 ms, and 4000000000 does not fit a signed
    // 32-bit int, so a signed comparison would pick youlose.
    struct Case {
        const char* what;
        void (*draw)();
        SDL_Surface** slot;
        int x, y;
    } cases[] = {
        {"title", [] { draw_title(test_screen()); }, &title, 83, 32},
        {"0 ms", [] { draw_gameover(test_screen(), 0); }, &youlose, 80, 48},
        {"14999 ms", [] { draw_gameover(test_screen(), 14999); }, &youlose, 80, 48},
        {"15000 ms", [] { draw_gameover(test_screen(), 15000); }, &gameover, 80, 48},
        {"4000000000 ms", [] { draw_gameover(test_screen(), 4000000000u); }, &gameover, 80, 48},
        {"time up", [] { draw_gameover(test_screen()); }, &timeup, 80, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_screen();
        StdoutCapture out;
        c.draw();
        EXPECT_EQ(out.Text(), "");
        Expected e;
        e.Put(c.slot, c.x, c.y);
        EXPECT_TRUE(e.Shown());
    }
}

// A missing image: one load message per load, and every frame that draws
// it reloads everything, says where it failed and draws all the rest.
TEST_F(ScreenTest, MissingImageReloadsOnEveryDrawAndTheRestIsDrawn)
{
    // An image drawn twice in a frame fails twice. The background counts as two because its second
    // copy is drawn at offset - 240, even at tick 0 when that copy lies wholly above the screen.
    struct Case {
        const char* file;
        SDL_Surface** slot;
        std::vector<const char*> places;   // one reload per failed draw
    } cases[] = {
        {"next.png", &nextbg, {"232,80"}},
        {"background.png", &back, {"0,0", "0,-240"}},
        {"rulespark.png", &rulebg, {"32,72", "32,144"}},
        {"ball-bounce.png", &ballbounce, {"32,72", "32,144"}},
        {"playzone.png", &zone, {"112,32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_all_but(c.file);
        std::string load = std::string("Couldn't load image media/") + c.file + ".\n";
        {
            StdoutCapture out;
            load_graphics();
            EXPECT_EQ(out.Text(), load);
        }
        Expected e;
        if (c.slot != &back)
            e.Background(0);
        e.Panels(&ballbounce, &tetradmove, &ballbounce, &stackbreak, 0, c.slot);
        // The second frame shows that the reload is tried again, not given up after the first
        // failure.
        for (int frame = 0; frame < 2; frame++) {
            clear_screen();
            StdoutCapture out;
            draw_bg(true, test_screen(), &opt);
            std::string want;
            for (const char* at : c.places)
                want += load + "encountered weirdness drawing to " + at + "\n";
            EXPECT_EQ(out.Text(), want) << "frame " << frame;
            EXPECT_TRUE(e.Shown()) << "frame " << frame;
        }
    }
}

// Without a background nothing else covers the screen: it is cleared, so
// the last frame does not show through (with the background, it covers it).
TEST_F(ScreenTest, MissingBackgroundClearsTheScreen)
{
    write_all_but("background.png");
    {
        StdoutCapture out;
        load_graphics();
    }
    SDL_Surface* screen = test_screen();
    // White, so that any pixel left uncleared differs from the expected 0.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    {
        StdoutCapture out;
        draw_bg(false, screen, &opt);
    }
    // Samples the corners, the middle of each edge and the centre.
    for (int y : {0, 120, 239})
        for (int x : {0, 160, 319})
            EXPECT_EQ(pixel_rgb(screen, x, y), 0u) << x << "," << y;
}

// A reload halfway through a frame replaces every surface; what is drawn
// after it comes from the fresh copies.
TEST_F(ScreenTest, ReloadInTheMiddleOfAFrameDrawsTheFreshImagesAfterIt)
{
    write_all_but("score.png");
    {
        StdoutCapture out;
        load_graphics();
    }
    // All files are there again, score.png included, but the scorebg slot is still empty. That
    // failed blit triggers the reload, which therefore prints no load message of its own.
    write_all_but(nullptr, 1);
    StdoutCapture out;
    draw_bg(true, test_screen(), &opt);
    EXPECT_EQ(out.Text(), "encountered weirdness drawing to 224,32\n");
    Expected e = FullFrame(1);
    // No other panel overlaps the play zone, so putting it last hides nothing in the model.
    e.Put(&zone, 112, 32, 0);   // drawn before the reload
    EXPECT_TRUE(e.Shown());
}

// A blit that fails on a loaded image (a locked surface fails as lost
// video memory would) is drawn once more from the slot's fresh copy; the
// line gives the destination as the blit clipped it.
TEST_F(ScreenTest, SafeBlitRedrawsTheFreshCopyOfTheSameSlot)
{
    struct Case {
        int x, y;
        const char* line;
    } cases[] = {
        {50, 60, "encountered weirdness drawing to 50,60\n"},
        {-10, -5, "encountered weirdness drawing to 0,0\n"},
        {300, 230, "encountered weirdness drawing to 300,230\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write_all_but();
        load_graphics();
        // Only this file changes, so generation 1 on the screen proves that the second draw used
        // the reloaded surface and not the locked one.
        write_image(image_of(&tetradjoin), 1);
        clear_screen();
        SDL_LockSurface(tetradjoin);
        StdoutCapture out;
        // The 1x1 size must not matter: SDL takes only the position from a blit's destination, and
        // the whole icon is expected.
        SDL_Rect where = {(Sint16)c.x, (Sint16)c.y, 1, 1};
        safe_blit(tetradjoin, test_screen(), where);
        EXPECT_EQ(out.Text(), c.line);
        Expected e;
        // Uses the position asked for, not the clipped one in the message. At -10,-5 the redraw
        // must show the icon cut off, not moved to 0,0.
        e.Put(&tetradjoin, c.x, c.y, 1);
        EXPECT_TRUE(e.Shown());
    }
}

TEST_F(ScreenTest, SafeBlitOfNothingReloadsAndDrawsNothing)
{
    write_all_but();
    load_graphics();
    // Nothing is missing here; the new generation only serves to make the reload visible.
    write_all_but(nullptr, 1);
    StdoutCapture out;
    safe_blit(nullptr, test_screen(), SDL_Rect{7, 9, 0, 0});
    EXPECT_EQ(out.Text(), "encountered weirdness drawing to 7,9\n");
    EXPECT_EQ(drawn_pixels(test_screen()), 0);
    // youlose is the last image in load order, so its new cell shows that the reload ran to the
    // end.
    EXPECT_EQ(cell_at(youlose, 0, 0), id_of(&youlose, 1)) << "reloaded";
}

TEST_F(ScreenTest, SafeBlitDrawsASurfaceOfItsOwnWithoutAReload)
{
    write_all_but();
    load_graphics();
    SDL_Surface* before = youlose;
    FixtureSheet own(10, 6);
    own.Fill(0, 0, 10, 6, 77);
    ASSERT_TRUE(own.Save("own.bmp"));
    // This surface belongs to no slot, so the test owns it and frees it at the end, after
    // safe_blit has used it.
    SDL_Surface* s = SDL_LoadBMP("own.bmp");
    StdoutCapture out;
    safe_blit(s, test_screen(), SDL_Rect{20, 30, 0, 0});
    EXPECT_EQ(out.Text(), "");
    EXPECT_TRUE(RegionIs(test_screen(), 20, 30, 10, 6, 77));
    // 10 x 6 = 60, so nothing was drawn outside the rectangle checked above.
    EXPECT_EQ(drawn_pixels(test_screen()), 60);
    EXPECT_EQ(youlose, before);
    SDL_FreeSurface(s);
}

// A plain TEST, so the fixture's SetUp does not run and no images are written here: the files
// already in the media directory are the ones checked.
TEST(ScreenMedia, GeneratedImagesLoadAndFitTheScreen)
{
    StdoutCapture out;
    load_graphics();
    EXPECT_EQ(out.Text(), "");
    for (const Image& im : IMAGES) {
        ASSERT_NE(*im.slot, nullptr) << im.file;
        // Held with alpha exactly when the file has it.
        SDL_Surface* raw = IMG_Load((std::string("media/") + im.file).c_str());
        ASSERT_NE(raw, nullptr) << im.file;
        EXPECT_EQ((*im.slot)->format->Amask != 0, raw->format->Amask != 0) << im.file;
        // raw is a separate copy made by IMG_Load, so it is freed here; the surfaces in the slots
        // are left alone.
        SDL_FreeSurface(raw);
    }
    EXPECT_EQ(back->format->Amask, 0u) << "the background is opaque";
    EXPECT_EQ(back->w, 320);
    EXPECT_EQ(back->h, 240);
}
