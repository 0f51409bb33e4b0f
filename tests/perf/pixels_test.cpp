// The way the game holds its images and sheets is chosen for speed; what it
// draws must be what the plainest holding draws, pixel for pixel: every
// image and sheet as its display-format copy with alpha, blitted as it is.
// The same scenes are drawn both ways and the screens compared.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "klob/screens.h"
#include "media/media.h"
#include "scene.h"

namespace {

// The slot is the address of a global surface pointer, so that the surface it holds can be swapped
// while the drawing code goes on using the same global.
struct SlotFile {
    SDL_Surface** slot;
    const char* path;
};

// HoldPlain replaces these surfaces and the image test draws each one. An image left out would
// keep the game's holding in both runs, and a difference in it would go unnoticed.
const SlotFile SLOTS[] = {
    {&back, "media/background.png"},       {&zone, "media/playzone.png"},
    {&title, "media/klob.png"},            {&scorebg, "media/score.png"},
    {&timebg, "media/time.png"},           {&timeup, "media/timeup.png"},
    {&rulebg, "media/rulespark.png"},      {&ballbounce, "media/ball-bounce.png"},
    {&ballignore, "media/ball-ignore.png"}, {&balljoin, "media/ball-join.png"},
    {&balldie, "media/ball-die.png"},      {&tetradmove, "media/tetrad-move.png"},
    {&tetradignore, "media/tetrad-ignore.png"}, {&tetradjoin, "media/tetrad-join.png"},
    {&tetradbreak, "media/tetrad-break.png"}, {&tetraddie, "media/tetrad-die.png"},
    {&tetradrotate, "media/tetrad-rotate.png"}, {&tetraddrop, "media/tetrad-drop.png"},
    {&stackbreak, "media/stack-break.png"}, {&stackignore, "media/stack-ignore.png"},
    {&stackjoin, "media/stack-join.png"},  {&stackdie, "media/stack-die.png"},
    {&stacklinebreak, "media/stack-linebreak.png"}, {&nextbg, "media/next.png"},
    {&icon, "media/icon.png"},             {&gameover, "media/gameover.png"},
    {&youlose, "media/youlose.png"},
};

typedef std::vector<Uint8> Shot;

// Copies the visible pixels row by row and leaves out the padding that pitch may add, whose bytes
// could differ between equal pictures. At 320 by 240 and 2 bytes a pixel a shot is 153600 bytes.
Shot shot(SDL_Surface* s)
{
    Shot out;
    SDL_LockSurface(s);
    int row = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++) {
        const Uint8* p = (const Uint8*)s->pixels + y * s->pitch;
        out.insert(out.end(), p, p + row);
    }
    SDL_UnlockSurface(s);
    return out;
}

// Replaces *surface with the plain holding of path.
void hold_plain(SDL_Surface** surface, const char* path)
{
    SDL_Surface* raw = IMG_Load(path);
    // A failed ASSERT leaves this function but not its caller. The old surface is freed further
    // down, after both steps have succeeded, so on failure the slot still holds a valid image.
    ASSERT_NE(raw, nullptr) << path;
    SDL_Surface* plain = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    ASSERT_NE(plain, nullptr) << path;
    if (*surface)
        SDL_FreeSurface(*surface);
    *surface = plain;
}

// One running game is shared by the tests of this suite, so a test has to leave the holdings and
// the game state as it found them. ExpectSameBothWays does this for the tests that go through it.
class HeldImages : public testing::Test {
protected:
    static GameShell g;
    static SceneSnapshot* busy;

    static void SetUpTestSuite()
    {
        scene_environment();
        scene_start(g);
        scene_play(g);
        // Taken once play is under way; scenes return to this state to begin alike under both
        // holdings.
        busy = new SceneSnapshot(g);
    }

    static void TearDownTestSuite()
    {
        delete busy;
        busy = nullptr;
        Mix_HaltMusic();
        shell_shutdown(g);
    }

    std::vector<Menu*> Menus()
    {
        Option* o = g.opt;
        return {g.mainMenu,      g.nameMenu,         &o->graphicsmenu, &o->rulesmenu,
                &o->ballstackmenu, &o->balltetradmenu, &o->musicmenu,    &o->controlsmenu};
    }

    std::vector<Text*> Labels()
    {
        return {g.scoreText, g.popupText, g.messageText, g.timerText, g.highScoreText};
    }

    // Every image and sheet as the game holds it.
    void HoldAsGame(bool holiday)
    {
        load_graphics();
        g.bucket->LoadGraphics();
        g.tetrad->LoadGraphics();
        g.nextTetrad->LoadGraphics();
        g.paddle->LoadGraphics();
        g.ball->LoadGraphics();
        // Xmas has to follow LoadGraphics, which puts the ordinary sheet back. ExpectSameBothWays
        // relies on that to undo the holiday sheet.
        if (holiday) {
            g.bucket->Xmas();
            g.tetrad->Xmas();
            g.nextTetrad->Xmas();
            g.paddle->Xmas();
            g.ball->Xmas();
        }
        for (Text* t : Labels())
            t->LoadGraphics();
        for (Menu* m : Menus())
            m->LoadGraphics();
    }

    // Every image and sheet in its plain holding.
    void HoldPlain(bool holiday)
    {
        for (const SlotFile& s : SLOTS)
            hold_plain(s.slot, s.path);
        const char* sheet = holiday ? "media/pieces-xmas.png" : "media/pieces.png";
        // Each object gets a surface of its own, because hold_plain frees the one it replaces; a
        // shared sheet would be freed while others still pointed to it.
        hold_plain(&g.bucket->pieces, sheet);
        hold_plain(&g.tetrad->pieces, sheet);
        hold_plain(&g.nextTetrad->pieces, sheet);
        hold_plain(&g.paddle->pieces, sheet);
        hold_plain(&g.ball->pieces, sheet);
        for (Text* t : Labels())
            hold_plain(&t->font, "media/text.png");
        for (Menu* m : Menus()) {
            hold_plain(&m->font, "media/text.png");
            hold_plain(&m->box, "media/textbox.png");
        }
    }

    // The scene drawn with the game's holding and with the plain one; the
    // game's holding is put back at the end.
    void ExpectSameBothWays(const std::function<std::vector<Shot>()>& scene, bool holiday = false)
    {
        HoldAsGame(holiday);
        std::vector<Shot> game = scene();
        HoldPlain(holiday);
        std::vector<Shot> plain = scene();
        // Putting things back comes before the comparison, since a failed ASSERT below returns at
        // once and would leave the plain holding to the next test.
        HoldAsGame(false);
        busy->Restore(g);

        ASSERT_EQ(game.size(), plain.size());
        int bpp = g.screen->format->BytesPerPixel;
        for (size_t i = 0; i < game.size(); i++) {
            ASSERT_EQ(game[i].size(), plain[i].size());
            // The differing pixels are counted, but just the first is remembered: the counter goes
            // up only on a mismatch and is 0 solely at the first one.
            size_t differing = 0, first = 0;
            for (size_t b = 0; b < game[i].size(); b += bpp) {
                if (memcmp(&game[i][b], &plain[i][b], bpp) != 0 && differing++ == 0)
                    first = b / bpp;
            }
            // The pixel index becomes a position on a screen 320 wide: byte 1290 at 2 bytes a
            // pixel is pixel 645, shown as (5,2).
            EXPECT_EQ(differing, 0u) << "screen " << i << ": first at (" << first % 320 << ","
                                     << first / 320 << ")";
        }
    }

    // Frames of the busy game from the snapshot, past the end of the flash.
    static std::vector<Shot> PlayFrames()
    {
        busy->Restore(g);
        std::vector<Shot> shots;
        for (int i = 0; i < 3 * SCENE_CYCLE; i++) {
            // The clock is moved by hand, so both runs see the same times and their animation
            // matches frame for frame.
            ticks_advance(SCENE_FRAME_MS);
            scene_step(g);
            shots.push_back(shot(g.screen));
            scene_flip(g);
        }
        return shots;
    }
};

// Static members need a definition outside the class. The shell is constructed at program start,
// before SetUpTestSuite calls scene_environment.
GameShell HeldImages::g;
SceneSnapshot* HeldImages::busy = nullptr;

TEST_F(HeldImages, PlayFramesAreTheSame)
{
    ExpectSameBothWays(PlayFrames);
}

TEST_F(HeldImages, PlayFramesWithTheHolidaySheetAreTheSame)
{
    ExpectSameBothWays(PlayFrames, true);
}

// One frame of each menu screen over the paused game.
TEST_F(HeldImages, MenuScreensAreTheSame)
{
    ExpectSameBothWays([] {
        std::vector<Shot> shots;
        Option* o = g.opt;
        // The option screen comes twice: index 1 shows the graphics menu and index 2 the rules
        // menu.
        const int screens[] = {TITLE_SCREEN, OPTION_SCREEN, OPTION_SCREEN, CONTROL_SCREEN,
                               HIGHSCORE_SCREEN};
        for (size_t i = 0; i < sizeof(screens) / sizeof(screens[0]); i++) {
            busy->Restore(g);
            bool rules = i == 2;
            o->graphicsmenu.SetActive(!rules);
            o->rulesmenu.SetActive(rules);
            g.state = screens[i];
            g.screenTimer = get_ticks();
            ticks_advance(SCENE_FRAME_MS);
            scene_step(g);
            shots.push_back(shot(g.screen));
            scene_flip(g);
        }
        // The active flags go back to the graphics menu, so the second run and later tests do not
        // start with the rules menu.
        o->graphicsmenu.SetActive(true);
        o->rulesmenu.SetActive(false);
        return shots;
    });
}

// Each screen image alone, drawn over a pattern that every blend shows.
TEST_F(HeldImages, EveryScreenImageIsTheSame)
{
    ExpectSameBothWays([] {
        std::vector<Shot> shots;
        SDL_Surface* s = g.screen;
        // The pattern is written as 16-bit values, which fits a screen of 2 bytes a pixel.
        EXPECT_EQ(s->format->BytesPerPixel, 2);
        for (const SlotFile& slot : SLOTS) {
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; y++)
                for (int x = 0; x < s->w; x++) {
                    // Red grows with x, green with y, and blue mixes both: x 100 and y 50 give 79,
                    // 53 and 86. The pattern is repainted before each image, so the previous one
                    // cannot show through.
                    Uint32 c = SDL_MapRGB(s->format, (Uint8)(x * 255 / 319), (Uint8)(y * 255 / 239),
                                          (Uint8)((x ^ y) & 255));
                    *((Uint16*)((Uint8*)s->pixels + y * s->pitch) + x) = (Uint16)c;
                }
            SDL_UnlockSurface(s);
            SDL_Rect at = {3, 5, 0, 0};
            safe_blit(*slot.slot, s, at);
            shots.push_back(shot(s));
        }
        return shots;
    });
}

}  // namespace
