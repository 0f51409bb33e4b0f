/*
 * Checks the PNG files under media/ as pixels, after the same load and display-format conversion
 * the game applies. Image does the loading and reads single pixels through At; Covered, MeanLuma
 * and Difference are built on At, and the tests compare their results with the sprite sheet layout
 * and the screen positions written into each test. Paths are relative, so the tests must run from
 * the directory that holds media/. SDL_DisplayFormatAlpha needs a video mode to be set before an
 * Image is built. The last test runs the image generator twice and compares its output with itself
 * and with media/.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <math.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct Rgba8 {
    int r, g, b, a;
};

// Brightness 0..255, Rec. 601 weights.
double luma(Rgba8 p)
{
    // The weights add up to 1, so black gives 0 and white 255, while pure green gives about 150.
    // Alpha plays no part, so callers filter out transparent pixels first.
    return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
}

// An image as the game holds it: loaded and converted to the display format.
struct Image {
    // Owned by this object. It stays null when the load or the conversion fails, so tests assert
    // it before they measure anything.
    SDL_Surface* s = nullptr;
    explicit Image(const std::string& name)
    {
        std::string path = "media/" + name;
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            // The conversion allocates a new surface, so the raw one is freed here whether or not
            // the conversion succeeded.
            s = SDL_DisplayFormatAlpha(raw);
            SDL_FreeSurface(raw);
        }
    }
    ~Image()
    {
        if (s)
            SDL_FreeSurface(s);
    }
    // A copy would free the same surface a second time.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int w() const { return s ? s->w : 0; }
    int h() const { return s ? s->h : 0; }

    Rgba8 At(int x, int y) const
    {
        // Anything outside the image reads as fully transparent. Tests rely on this when they
        // compare images of different sizes or probe an area that an image may be too small to
        // cover.
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
            return Rgba8{0, 0, 0, 0};
        SDL_LockSurface(s);
        // Rows are pitch bytes apart, which may be more than 4 * w. The factor 4 holds because the
        // display format with alpha is 32 bits deep; EveryImageLoadsAndConverts checks that.
        Uint32 v = *(Uint32*)((Uint8*)s->pixels + y * s->pitch + x * 4);
        SDL_UnlockSurface(s);
        Uint8 r, g, b, a;
        // The surface's own format is used for decoding, so the order of the channels in memory
        // does not matter.
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return Rgba8{r, g, b, a};
    }

    // Pixels of a rectangle with any coverage at all.
    int Covered(int x, int y, int w, int h) const
    {
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                n += At(i, j).a > 0;
        return n;
    }

    // Mean brightness (0..255) of the opaque pixels of a rectangle.
    double MeanLuma(int x, int y, int w, int h) const
    {
        double sum = 0;
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) {
                Rgba8 p = At(i, j);
                if (p.a < 128)
                    continue;
                sum += luma(p);
                n++;
            }
        // -1, below any real brightness, means that no pixel in the rectangle reached alpha 128.
        return n ? sum / n : -1;
    }

    // Mean absolute difference per channel between two rectangles.
    double Difference(int x1, int y1, int x2, int y2, int w, int h) const
    {
        double sum = 0;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++) {
                Rgba8 a = At(x1 + i, y1 + j), b = At(x2 + i, y2 + j);
                sum += abs(a.r - b.r) + abs(a.g - b.g) + abs(a.b - b.b) + abs(a.a - b.a);
            }
        // Averaged over pixels and the four channels, so the result lies in 0..255. Two 8x8 tiles
        // of equal alpha whose red, green and blue each differ by 16 give 64 * 48 / 256 = 12.
        return sum / (4.0 * w * h);
    }
};

// Drives both the loading test and the generator comparison, so an image missing from this list
// gets neither check.
const char* const allImages[] = {
    "pieces.png", "pieces-xmas.png", "text.png", "textbox.png",
    "background.png", "playzone.png", "klob.png", "score.png", "time.png", "timeup.png",
    "rulespark.png", "ball-bounce.png", "ball-ignore.png", "ball-join.png", "ball-die.png",
    "tetrad-move.png", "tetrad-ignore.png", "tetrad-join.png", "tetrad-break.png",
    "tetrad-die.png", "tetrad-rotate.png", "tetrad-drop.png", "stack-break.png",
    "stack-ignore.png", "stack-join.png", "stack-die.png", "stack-linebreak.png",
    "next.png", "icon.png", "gameover.png", "youlose.png",
};

// The load order in RuleIconsFitTheirRowsAndDiffer follows this array, so an index there also
// finds the name here for its messages.
const char* const ruleIcons[] = {
    "ball-bounce.png", "ball-ignore.png", "ball-join.png", "ball-die.png",
    "tetrad-move.png", "tetrad-ignore.png", "tetrad-join.png", "tetrad-break.png",
    "tetrad-die.png", "tetrad-rotate.png", "tetrad-drop.png",
    "stack-break.png", "stack-ignore.png", "stack-join.png", "stack-die.png",
    "stack-linebreak.png",
};

struct Rect {
    // Because the ends are inclusive, 0..319 is 320 pixels wide, and a rectangle with x1 < x0
    // holds no pixels.
    int x0, y0, x1, y1;   // inclusive screen pixels
};

}  // namespace

TEST(MediaImages, EveryImageLoadsAndConverts)
{
    for (const char* name : allImages) {
        Image img(name);
        ASSERT_TRUE(img.s) << name << ": " << IMG_GetError();
        EXPECT_EQ(img.s->format->BytesPerPixel, 4) << name;
        EXPECT_GT(img.Covered(0, 0, img.w(), img.h()), 0) << name << " is empty";
    }
}

// Each screen image at its drawing position: it must back the contents it
// frames and stay clear of its neighbours.
TEST(MediaImages, ScreenImagesFitTheirPlaces)
{
    struct Case {
        const char* name;
        int x, y;            // where the game draws it
        Rect within;         // may not reach beyond
        Rect backs;          // must cover (alpha >= 128) all of this; x1 < x0 for none
    } table[] = {
        {"background.png", 0, 0, {0, 0, 319, 239}, {0, 0, 319, 239}},
        {"playzone.png", 112, 32, {112, 32, 223, 239}, {112, 32, 207, 207}},
        {"score.png", 224, 32, {224, 32, 319, 79}, {226, 36, 299, 59}},
        {"time.png", 32, 32, {32, 32, 111, 71}, {32, 36, 99, 59}},
        {"next.png", 232, 80, {224, 80, 319, 239}, {235, 84, 272, 107}},
        {"rulespark.png", 32, 72, {32, 72, 111, 143}, {34, 74, 100, 133}},
        {"rulespark.png", 32, 144, {32, 144, 111, 239}, {34, 146, 100, 205}},
        {"klob.png", 83, 32, {0, 32, 319, 79}, {1, 0, 0, 0}},
        {"gameover.png", 80, 48, {80, 48, 239, 239}, {1, 0, 0, 0}},
        {"youlose.png", 80, 48, {80, 48, 239, 239}, {1, 0, 0, 0}},
        {"timeup.png", 80, 48, {80, 48, 239, 239}, {1, 0, 0, 0}},
    };
    for (const Case& c : table) {
        Image img(c.name);
        ASSERT_TRUE(img.s) << c.name;
        // Both rectangles are in screen coordinates. The -1 below turns a width into an inclusive
        // last pixel: an image 112 wide drawn at x 112 ends at 223, just inside the limit for
        // playzone.png.
        EXPECT_GE(c.x, c.within.x0);
        EXPECT_LE(c.x + img.w() - 1, c.within.x1) << c.name << " is too wide for its place";
        EXPECT_LE(c.y + img.h() - 1, c.within.y1) << c.name << " is too high for its place";
        // Screen positions become image positions by subtracting the drawing position: for
        // score.png, drawn at (224, 32), screen pixel (226, 36) is image pixel (2, 4). Pixels
        // beyond the image's edge have alpha 0 and count as bare, so an image that is too small
        // fails as well. For {1, 0, 0, 0} the inner loop never runs.
        int bare = 0;
        for (int y = c.backs.y0; y <= c.backs.y1; y++)
            for (int x = c.backs.x0; x <= c.backs.x1; x++)
                bare += img.At(x - c.x, y - c.y).a < 128;
        EXPECT_EQ(bare, 0) << c.name << " leaves pixels of what it frames uncovered";
    }
    Image bg("background.png"), icon("icon.png");
    EXPECT_EQ(bg.w(), 320);
    EXPECT_EQ(bg.h(), 240);
    EXPECT_EQ(icon.w(), 32);
    EXPECT_EQ(icon.h(), 32);
}

TEST(MediaImages, WellInteriorIsDarkAndOpaque)
{
    Image zone("playzone.png");
    ASSERT_TRUE(zone.s);
    // The well is screen x 120..199, y 40..199; the zone is drawn at (112, 32).
    int translucent = 0;
    // Subtracting the drawing position puts the well at 8..87 across and 8..167 down in the image.
    for (int y = 8; y < 168; y++)
        for (int x = 8; x < 88; x++)
            translucent += zone.At(x, y).a < 255;
    EXPECT_EQ(translucent, 0);
    // MeanLuma skips pixels below alpha 128, so the opacity check above is what makes this mean
    // stand for the whole well.
    EXPECT_LT(zone.MeanLuma(8, 8, 80, 160), 30.0);
    // The lanes around it are lighter than the well, so the frame shows.
    EXPECT_GT(zone.MeanLuma(0, 0, 96, 8), zone.MeanLuma(8, 8, 80, 160) + 20);
    // These are the strips above the well and to its left, each 8 pixels thick.
    EXPECT_GT(zone.MeanLuma(0, 8, 8, 160), zone.MeanLuma(8, 8, 80, 160) + 20);
}

TEST(MediaImages, RuleIconsFitTheirRowsAndDiffer)
{
    // Held by pointer because Image can be neither copied nor moved, which a growing vector would
    // need.
    std::vector<std::unique_ptr<Image>> icons;
    for (const char* name : ruleIcons) {
        icons.emplace_back(new Image(name));
        const Image* img = icons.back().get();
        ASSERT_TRUE(img->s) << name;
        // Drawn at x 32 in rows of 32 pixels, left of the play zone at 112.
        EXPECT_LE(img->h(), 32) << name;
        EXPECT_LE(32 + img->w(), 112) << name;
        EXPECT_GT(img->Covered(0, 0, img->w(), img->h()), 100) << name << " is nearly empty";
    }
    for (size_t i = 0; i < icons.size(); i++)
        for (size_t j = i + 1; j < icons.size(); j++) {
            // The larger of the two sizes is used, so where one icon ends and the other goes on,
            // the extra part counts as a difference.
            int w = std::max(icons[i]->w(), icons[j]->w()), h = std::max(icons[i]->h(), icons[j]->h());
            double sum = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    Rgba8 a = icons[i]->At(x, y), b = icons[j]->At(x, y);
                    // Red is weighted by alpha so that colour hidden under transparent pixels does
                    // not count. An opaque pixel with red 200 against a transparent one adds 255 +
                    // 200 = 455.
                    sum += abs(a.a - b.a) + abs(a.r * a.a - b.r * b.a) / 255;
                }
            EXPECT_GT(sum / (w * h), 8.0) << ruleIcons[i] << " and " << ruleIcons[j] << " look alike";
        }
}

TEST(MediaImages, BlockSheetsHoldEveryTile)
{
    for (const char* name : {"pieces.png", "pieces-xmas.png"}) {
        Image sheet(name);
        ASSERT_TRUE(sheet.s) << name;
        // The rightmost tile column starts at x 56 and the lowest tile at y 32, so the sheet must
        // reach at least 64 by 40.
        ASSERT_GE(sheet.w(), 64) << name;
        ASSERT_GE(sheet.h(), 40) << name;
        struct { int x, y; const char* what; } tiles[] = {
            {0, 24, "ball"}, {8, 24, "paddle left end"}, {16, 24, "paddle middle"},
            {24, 24, "paddle right end"}, {56, 16, "side paddle top end"},
            {56, 24, "side paddle middle"}, {56, 32, "side paddle bottom end"},
        };
        // Seven colours, one per 8-pixel column: falling tiles in the row at y 0, settled ones in
        // the row at y 8. A count of 64 means every pixel of the tile has some coverage.
        for (int k = 0; k < 7; k++) {
            EXPECT_EQ(sheet.Covered(8 * k, 0, 8, 8), 64) << name << " falling tile " << k << " is not solid";
            EXPECT_EQ(sheet.Covered(8 * k, 8, 8, 8), 64) << name << " settled tile " << k << " is not solid";
            EXPECT_GT(sheet.Difference(8 * k, 0, 8 * k, 8, 8, 8), 12.0)
                << name << ": falling and settled tiles of colour " << k << " look alike";
        }
        for (const auto& t : tiles)
            EXPECT_GE(sheet.Covered(t.x, t.y, 8, 8), 32) << name << " " << t.what;
        // Middle segments fill the whole lane so that long paddles have no gaps.
        for (int i = 0; i < 8; i++) {
            // One line through the tile along the paddle's length: row 4 of the horizontal middle
            // segment, and column 4 of the vertical one in the next check. A hole at either end
            // would show as a gap between repeated segments.
            EXPECT_GT(sheet.At(16 + i, 24 + 4).a, 200) << name;
            EXPECT_GT(sheet.At(56 + 4, 24 + i).a, 200) << name;
        }
    }
}

// Colours must not rely on hue alone: the grey and the six colours of each
// row are spread in brightness.
TEST(MediaImages, BlockColoursDifferInBrightness)
{
    for (const char* name : {"pieces.png", "pieces-xmas.png"}) {
        Image sheet(name);
        ASSERT_TRUE(sheet.s);
        for (int row = 0; row < 2; row++) {
            std::vector<double> lum;
            // The first row starts at tile 1, so six tiles are compared there and seven in the
            // second row.
            for (int k = row == 0 ? 1 : 0; k < 7; k++)
                lum.push_back(sheet.MeanLuma(8 * k, 8 * row, 8, 8));
            // Once sorted, a gap of 9 between neighbours guarantees at least 9 between any two
            // tiles of the row.
            std::sort(lum.begin(), lum.end());
            for (size_t i = 1; i < lum.size(); i++)
                EXPECT_GE(lum[i] - lum[i - 1], 9.0) << name << " row " << row << ": two colours of equal brightness";
        }
    }
}

TEST(MediaImages, BallAndPaddlesStandOut)
{
    Image sheet("pieces.png"), zone("playzone.png");
    ASSERT_TRUE(sheet.s && zone.s);
    double well = zone.MeanLuma(8, 8, 80, 160);
    // Bright bodies with a dark rim against the blocks.
    for (auto t : {std::pair<int, int>{0, 24}, {16, 24}, {56, 24}}) {
        // The starting values lie on the failing side of both checks, so a tile without a single
        // pixel of alpha 200 or more fails instead of passing unmeasured.
        double brightest = 0, darkest = 255;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                Rgba8 p = sheet.At(t.first + x, t.second + y);
                if (p.a < 200)
                    continue;
                double l = luma(p);
                brightest = std::max(brightest, l);
                darkest = std::min(darkest, l);
            }
        EXPECT_GT(brightest, 220) << "sprite at " << t.first << "," << t.second;
        EXPECT_LT(darkest, 40) << "sprite at " << t.first << "," << t.second << " has no dark rim";
        EXPECT_GT(sheet.MeanLuma(t.first, t.second, 8, 8), well + 80);
    }
}

TEST(MediaImages, FontSheetHasThreeDistinctBands)
{
    Image font("text.png");
    ASSERT_TRUE(font.s);
    ASSERT_EQ(font.w(), 256);
    ASSERT_EQ(font.h(), 240);
    // Each band is 48 rows high: three glyph rows of 16, with 32 glyphs of 8 pixels in each. Band
    // 0 is the reference for shape; the other two must have coverage at exactly the same pixels
    // and may differ only in colour.
    const int bands[3] = {0, 96, 192};
    double fill[3][3] = {};
    for (int b = 0; b < 3; b++) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        // The printable ASCII characters without the space, which has to be blank and is checked
        // separately.
        for (int v = 33; v < 127; v++) {
            // The low five bits choose the column and the range chooses the row. 'A' (65) and 'a'
            // (97) both land at x 8, 16 and 32 rows below the top of the band.
            int gx = 8 * (v & 31), gy = bands[b] + (v < 64 ? 0 : v < 96 ? 16 : 32);
            int bright = 0, dark = 0;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 8; x++) {
                    Rgba8 p = font.At(gx + x, gy + y);
                    if (p.a < 200)
                        continue;
                    double l = luma(p);
                    // Brighter than 70 counts as glyph fill and darker than 40 as outline. Shades
                    // in between count as neither, so they do not blur the average fill colour.
                    if (l > 70) {
                        bright++;
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                        n++;
                    } else if (l < 40) {
                        dark++;
                    }
                }
            EXPECT_GT(bright, 0) << "glyph " << v << " empty in band " << bands[b];
            EXPECT_GT(dark, 0) << "glyph " << v << " has no outline in band " << bands[b];
        }
        for (int c = 0; c < 3; c++)
            fill[b][c] = sum[c] / n;
        // The same glyphs in the same places in every band.
        for (int y = 0; b > 0 && y < 48; y++)
            for (int x = 0; x < 256; x++)
                ASSERT_EQ(font.At(x, y).a > 0, font.At(x, bands[b] + y).a > 0)
                    << "band " << bands[b] << " differs in shape at " << x << "," << y;
    }
    // The space (32) maps to the first cell of the band. Looking at band 0 is enough, since the
    // shape comparison above carries the result over to the others.
    EXPECT_EQ(font.Covered(0, 0, 8, 16), 0) << "the space is blank";
    // Straight-line distance between the average fill colours of two bands. A difference of 35 in
    // each channel gives about 60.6 and just passes the limit of 60; 34 gives about 58.9 and
    // fails.
    auto distance = [&](int a, int b) {
        double d = 0;
        for (int c = 0; c < 3; c++)
            d += (fill[a][c] - fill[b][c]) * (fill[a][c] - fill[b][c]);
        return sqrt(d);
    };
    EXPECT_GT(distance(0, 1), 60) << "marked text looks like normal text";
    EXPECT_GT(distance(0, 2), 60) << "disabled text looks like normal text";
    EXPECT_GT(distance(1, 2), 60) << "disabled text looks like marked text";
    auto bandLuma = [&](int b) { return 0.299 * fill[b][0] + 0.587 * fill[b][1] + 0.114 * fill[b][2]; };
    EXPECT_LT(bandLuma(2), bandLuma(0) - 50) << "disabled text is not greyed";
}

TEST(MediaImages, MenuFrameTilesRepeatWithoutSeams)
{
    Image box("textbox.png");
    ASSERT_TRUE(box.s);
    // Nine 16x16 frame tiles fill the top 48 rows, and the 16x8 cursor sits below them, hence 56
    // rows.
    ASSERT_GE(box.w(), 48);
    ASSERT_GE(box.h(), 56);
    for (int ty = 0; ty < 3; ty++)
        for (int tx = 0; tx < 3; tx++)
            EXPECT_GT(box.Covered(16 * tx, 16 * ty, 16, 16), 128) << "frame tile " << tx << "," << ty;
    EXPECT_GT(box.Covered(0, 48, 16, 8), 20) << "cursor";
    // Edge tiles are repeated along their edge, the middle in both directions.
    EXPECT_LT(box.Difference(16, 0, 31, 0, 1, 16), 1.0) << "top edge";
    // As for the top edge, columns 16 and 31 are the first and last of the tile. They end up side
    // by side when it is repeated, so they must nearly match.
    EXPECT_LT(box.Difference(16, 32, 31, 32, 1, 16), 1.0) << "bottom edge";
    // Here the tile repeats downwards, so its first and last rows, 16 and 31, are the ones that
    // meet.
    EXPECT_LT(box.Difference(0, 16, 0, 31, 16, 1), 1.0) << "left edge";
    EXPECT_LT(box.Difference(32, 16, 32, 31, 16, 1), 1.0) << "right edge";
    EXPECT_LT(box.Difference(16, 16, 31, 16, 1, 16), 1.0) << "middle across";
    EXPECT_LT(box.Difference(16, 16, 16, 31, 16, 1), 1.0) << "middle down";
    // Text sits on the middle tile: it must give a dark backdrop.
    EXPECT_GT(box.At(24, 24).a, 200);
    // The alpha check just above samples a pixel inside this tile, so when it holds, the mean is a
    // real brightness and not the -1 of an empty rectangle.
    EXPECT_LT(box.MeanLuma(16, 16, 16, 16), 40);
}

// The background scrolls and repeats every 240 rows: the last row must run
// on into the first as smoothly as any two neighbouring rows.
TEST(MediaImages, BackgroundTilesVertically)
{
    Image bg("background.png");
    ASSERT_TRUE(bg.s);
    ASSERT_EQ(bg.h(), 240);
    // Brightness of 4x4 blocks (the size of a dither cell) along a band of
    // four rows starting at y, the rows taken modulo 240.
    auto band = [&](int y) {
        // One value per block, so a background 320 pixels wide gives 80. For y 238 the rows are
        // 238, 239, 0 and 1.
        std::vector<double> r;
        for (int x = 0; x < bg.w(); x += 4) {
            double s = 0;
            for (int j = 0; j < 4; j++)
                s += bg.MeanLuma(x, (y + j) % 240, 4, 1);
            r.push_back(s / 4);
        }
        return r;
    };
    // Mean brightness change between the band at y and the one right below it. It reads rows y to
    // y + 7.
    auto step = [&](int y) {
        std::vector<double> a = band(y), b = band(y + 4);
        double s = 0;
        for (size_t i = 0; i < a.size(); i++)
            s += fabs(a[i] - b[i]);
        return s / a.size();
    };
    std::vector<double> steps;
    // With y at most 231 the last row read is 238, so these steps stay inside the picture and show
    // its normal variation.
    for (int y = 0; y < 232; y++)
        steps.push_back(step(y));
    std::sort(steps.begin(), steps.end());
    double median = steps[steps.size() / 2];
    // From 233 on, y + 7 reaches 240 and the bands run across the repeat. The allowance scales
    // with the picture's own median step, and the added 0.25 leaves some room when that is close
    // to zero: a median of 0.5 allows 1.25.
    for (int y = 233; y < 240; y++)
        EXPECT_LE(step(y), 2 * median + 0.25) << "seam where the picture repeats, offset " << y;
    // Calm: no part of it competes with the text drawn over it.
    EXPECT_LT(bg.MeanLuma(0, 0, 320, 240), 60);
}

// Two runs of the generator write the same bytes.
TEST(MediaImages, GeneratorIsDeterministic)
{
#ifndef KLOB_MKIMAGES
    GTEST_SKIP() << "the image generator is not part of this build";
#else
    // mkdtemp writes the final name over the X characters, so these have to be writable arrays.
    // Afterwards a and b hold the real directory names.
    char a[] = "/tmp/klob-images-a-XXXXXX", b[] = "/tmp/klob-images-b-XXXXXX";
    ASSERT_TRUE(mkdtemp(a) && mkdtemp(b));
    for (const char* dir : {a, b}) {
        // The command goes through a shell; the single quotes keep paths with spaces in one piece.
        std::string cmd = std::string("'") + KLOB_MKIMAGES + "' --font '" + KLOB_CONSOLE_FONT +
                          "' --bigfont '" + KLOB_CONSOLE_FONT_BIG + "' '" + dir + "'";
        int rc = system(cmd.c_str());
        // system returns a wait status, not an exit code, and WEXITSTATUS only has meaning once
        // WIFEXITED is true.
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    }
    for (const char* name : allImages) {
        std::string one = read_file(std::string(a) + "/" + name), two = read_file(std::string(b) + "/" + name);
        // Two empty strings would compare equal below, so this check is what rejects empty output.
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_TRUE(one == two) << name << " differs between two runs";
        // The files in media/ must match the generator's output byte for byte, so a change to the
        // generator that alters an image also requires updating media/.
        EXPECT_TRUE(one == read_file(std::string("media/") + name)) << name << " in media/ is stale";
        unlink((std::string(a) + "/" + name).c_str());
        unlink((std::string(b) + "/" + name).c_str());
    }
    // rmdir removes only empty directories, which is why each compared file is unlinked first.
    rmdir(a);
    rmdir(b);
#endif
}
