// The video mode as the SDL 2 below sdl12-compat shows it: SDL's dummy
// driver has a 1024x768 display, on which 320x240 would stretch by 3.2.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "harness.h"
#include "media/media.h"
#include "media/sdl2.h"

TEST(VideoMode, FullScreenIsScaledByTheLargestWholeFactor)
{
    const Sdl2* s = sdl2();
    ASSERT_NE(s, nullptr) << "sdl12-compat over SDL 2";
    ASSERT_NE(s->RenderGetScale, nullptr);
    Sdl2Rect display;
    ASSERT_EQ(s->GetDisplayBounds(0, &display), 0);
    ASSERT_EQ(display.w, 1024);
    ASSERT_EQ(display.h, 768);
    const struct {
        Uint32 flags;
        float scale;
    } cases[] = {{SDL_FULLSCREEN, 3.0f}, {0, 1.0f}, {SDL_FULLSCREEN, 3.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.flags ? "full screen" : "window");
        SDL_Surface* screen = init_video(16, (int)c.flags);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, 320) << "the game's screen stays 320x240";
        void* renderer = s->GetRenderer(sdl2_window());
        ASSERT_NE(renderer, nullptr);
        float x = 0, y = 0;
        s->RenderGetScale(renderer, &x, &y);
        EXPECT_EQ(x, c.scale);
        EXPECT_EQ(y, c.scale);
    }
    init_video(16, 0);
}

namespace {

// The start of SDL 2's own SDL_Surface, and the calls that make, scale and
// free one, looked up in the SDL 2 below sdl12-compat.
struct Sdl2Surface {
    Uint32 flags;
    void* format;
    int w, h, pitch;
    void* pixels;
};

struct Sdl2Surfaces {
    Sdl2Surface* (*Create)(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                           Uint32 a);
    int (*BlitScaled)(Sdl2Surface* from, const Sdl2Rect* fromRect, Sdl2Surface* to,
                      Sdl2Rect* toRect);
    void (*Free)(Sdl2Surface* surface);
};

Uint32 pixel_of(const Sdl2Surface* s, int x, int y)
{
    return ((const Uint32*)((const Uint8*)s->pixels + y * s->pitch))[x];
}

// Scales a 320x2 picture of a different colour at every pixel, of the
// given depth, by 3 onto a 32-bit surface, as the software renderer shows
// the game's screen: whether every 3x3 block is one pixel of the picture.
testing::AssertionResult scaled_by_three(const Sdl2Surfaces& sdl, int depth)
{
    Sdl2Surface* picture = depth == 16 ? sdl.Create(0, 320, 2, 16, 0xF800, 0x07E0, 0x001F, 0)
                                       : sdl.Create(0, 320, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    Sdl2Surface* shown = sdl.Create(0, 960, 6, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!picture || !shown)
        return testing::AssertionFailure() << "no surfaces";
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 320; x++) {
            Uint8* row = (Uint8*)picture->pixels + y * picture->pitch;
            Uint32 v = (Uint32)(y * 320 + x) * 97 + 1;
            if (depth == 16)
                ((Uint16*)row)[x] = (Uint16)v;
            else
                ((Uint32*)row)[x] = v;
        }
    testing::AssertionResult result = testing::AssertionSuccess();
    if (sdl.BlitScaled(picture, nullptr, shown, nullptr) != 0)
        result = testing::AssertionFailure() << "the scaled blit failed";
    for (int y = 0; y < 6 && result; y++)
        for (int x = 0; x < 960 && result; x++) {
            Uint32 block = pixel_of(shown, x / 3 * 3, y / 3 * 3);
            if (pixel_of(shown, x, y) != block)
                result = testing::AssertionFailure()
                         << "(" << x << "," << y << ") is not the pixel its block shows";
            else if (x % 3 == 0 && x > 0 && block == pixel_of(shown, x - 3, y / 3 * 3))
                result = testing::AssertionFailure() << "blocks at " << x - 3 << " and " << x
                                                     << " show the same pixel";
        }
    sdl.Free(picture);
    sdl.Free(shown);
    return result;
}

}  // namespace

// What the game takes SDL 2's software renderer to do at 3x is what the
// SDL 2 below sdl12-compat does, from a picture of the screen's depth and
// of the display's alike.
TEST(VideoMode, SoftwareScalingIsExactWhereTheGameTakesItToBe)
{
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "sdl12-compat over SDL 2";
    Sdl2Surfaces sdl;
    sdl.Create = (decltype(sdl.Create))dlsym(library, "SDL_CreateRGBSurface");
    sdl.BlitScaled = (decltype(sdl.BlitScaled))dlsym(library, "SDL_UpperBlitScaled");
    sdl.Free = (decltype(sdl.Free))dlsym(library, "SDL_FreeSurface");
    ASSERT_TRUE(sdl.Create && sdl.BlitScaled && sdl.Free);
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        testing::AssertionResult exact = scaled_by_three(sdl, depth);
        EXPECT_EQ((bool)exact, sdl2_software_scaling_exact()) << exact.message();
    }
    dlclose(library);
}
