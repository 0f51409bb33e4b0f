// The video mode as the SDL 2 below sdl12-compat shows it: SDL's dummy
// driver has a 1024x768 display, on which 320x240 would stretch by 3.2.
#include <gtest/gtest.h>

#include "harness.h"
#include "media/media.h"
#include "platform/sdl2.h"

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
