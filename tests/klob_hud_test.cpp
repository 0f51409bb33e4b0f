// What the player reads around the well: the clock, the popups, the
// messages and the score, drawn by the real shell's HUD functions and by
// whole play frames.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "shell_driver.h"

namespace {

class Hud : public ShellTest {
protected:
    // Whether anything was drawn into a w x h area at (x, y) of a screen
    // that was black before.
    bool Drawn(int x, int y, int w, int h)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (pixel_rgb(g.screen, i, j) != 0)
                    return true;
        return false;
    }

    void Blank() { SDL_FillRect(g.screen, nullptr, 0); }

    // The screen where the popup label goes, above the two bottom rows.
    std::vector<Uint32> PopupArea()
    {
        std::vector<Uint32> px;
        for (int y = 176; y < 184; y++)
            for (int x = 144; x < 184; x++)
                px.push_back(pixel_rgb(g.screen, x, y));
        return px;
    }

    // The tick that starts a game, then the ball held at its launch place.
    void StartGame(bool timed)
    {
        if (timed) {
            g.mainMenu->SetChoice(4);
            Press(SDLK_RETURN);
            Frame();
        }
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        g.ball->launch = 0x7fffffff;
        ASSERT_TRUE(g.inGame);
    }
};

}  // namespace

TEST_F(Hud, ClockShowsTimePlayedOrTimeLeft)
{
    const struct {
        bool marathon;
        Sint64 t;   // played, or left (negative: past the deadline)
        const char* text;
    } cases[] = {
        {true, 0, "00:00.00"},
        {true, 9, "00:00.00"},
        {true, 1234, "00:01.23"},
        {true, 59999, "00:59.99"},
        {true, 61010, "01:01.01"},
        {true, 6000000, "100:00.00"},
        {true, 4000000000LL, "66666:40.00"},
        {false, TIME_LIMIT_5, "05:00.00"},
        {false, TIME_LIMIT_10, "10:00.00"},
        {false, 10, "00:00.01"},
        {false, 1, "00:00.00"},
        {false, 0, "00:00.00"},
        {false, -1, "00:00.00"},
        {false, -5000, "00:00.00"},
    };
    ticks_set(100000);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marathon ? "played " : "left ") + std::to_string(c.t));
        g.marathonMode = c.marathon;
        Uint32 now = get_ticks();
        if (c.marathon)
            g.gameStart = now - (Uint32)c.t;
        else
            g.deadline = now + (Uint32)c.t;
        draw_hud(g);
        EXPECT_STREQ(g.timeLine, c.text);
        EXPECT_STREQ(g.timerText->text, c.text);
    }
}

// A popup shows for 1500 ms, a message for 4000 ms, from the frame that set
// them; 0 means never set.
TEST_F(Hud, PopupAndMessageShowForTheirTimes)
{
    const struct {
        const char* name;
        Uint32 GameShell::*shownAt;
        int x, y;
        Uint32 age;
        bool drawn;
    } cases[] = {
        {"popup just set", &GameShell::popupShownAt, 144, 176, 0, true},
        {"popup at 1499 ms", &GameShell::popupShownAt, 144, 176, 1499, true},
        {"popup at 1500 ms", &GameShell::popupShownAt, 144, 176, 1500, false},
        {"message just set", &GameShell::messageShownAt, 8, 8, 0, true},
        {"message at 3999 ms", &GameShell::messageShownAt, 8, 8, 3999, true},
        {"message at 4000 ms", &GameShell::messageShownAt, 8, 8, 4000, false},
    };
    g.popupText->SetText("+1000");
    g.messageText->SetText("Welcome to KLOB!");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.now = 100000;
        g.popupShownAt = g.messageShownAt = 0;
        g.*c.shownAt = g.now - c.age;
        Blank();
        draw_hud(g);
        EXPECT_EQ(Drawn(c.x, c.y, 40, 16), c.drawn);
        bool popup = c.shownAt == &GameShell::popupShownAt;
        EXPECT_FALSE(Drawn(popup ? 8 : 144, popup ? 8 : 176, 40, 16)) << "the other one was never set";
        EXPECT_TRUE(Drawn(32, 40, 64, 16)) << "the clock is always drawn";
    }

    // 0 stands for never, even right at the start of the clock
    g.now = 1000;
    g.popupShownAt = g.messageShownAt = 0;
    Blank();
    draw_hud(g);
    EXPECT_FALSE(Drawn(144, 176, 40, 16));
    EXPECT_FALSE(Drawn(8, 8, 40, 16));
}

TEST_F(Hud, ScoreLabelShowsEightPlacesWithTheSign)
{
    const struct {
        Sint32 score;
        const char* text;
    } cases[] = {
        {0, "00000000"},          {7, "00000007"},          {1000, "00001000"},
        {12345678, "12345678"},   {123456789, "123456789"}, {-1, "-0000001"},
        {-99, "-0000099"},        {-4999, "-0004999"},      {-1234567, "-1234567"},
        {-12345678, "-12345678"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        g.score = c.score;
        Blank();
        draw_score(g);
        EXPECT_STREQ(g.scoreText->text, c.text);
        EXPECT_STREQ(g.textLine, c.text);
        EXPECT_TRUE(Drawn(232, 40, 64, 16));
    }
}

// In a whole frame: lines scored at the end of the tick show in the score
// label at once and in the popup from the next frame on (the well's
// background under the popup holds still); a timed game's negative score
// keeps its sign.
TEST_F(Hud, PlayFramesShowTheNewScoreAtOnceAndThePopupNext)
{
    StartGame(true);
    EXPECT_STREQ(g.messageText->text, "Welcome to KLOB!");
    EXPECT_EQ(g.messageShownAt, get_ticks());
    for (int c = 0; c < WELL_COLUMNS; c++)
        g.bucket->AddBlock(190 + c, 1);
    g.lastDrop = 0x7fffffff;
    std::vector<Uint32> before, scored;
    for (int i = 0; i < 40 && scored.empty(); i++) {
        before = PopupArea();
        Frame();
        if (g.lines)
            scored = PopupArea();
    }
    ASSERT_FALSE(scored.empty());
    EXPECT_STREQ(g.scoreText->text, "00001000");
    EXPECT_STREQ(g.popupText->text, "+1000");
    EXPECT_EQ(g.popupShownAt, g.prevFrame);
    EXPECT_EQ(scored, before) << "no popup yet in the frame that scored";
    Frame();
    EXPECT_NE(PopupArea(), scored) << "the popup from the next frame";

    g.score = -100;
    Frame();
    EXPECT_STREQ(g.scoreText->text, "-0000100");
}
