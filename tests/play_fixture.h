// The play screen's fixture: a game started on the real shell, with helpers
// to set up the well, the piece and the ball and to read the labels.
#ifndef KLOB_TESTS_PLAY_FIXTURE_H
#define KLOB_TESTS_PLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell_driver.h"

namespace {

const Uint32 NEVER = 0x7fffffff;

std::string score_text(long score)
{
    char s[32];
    snprintf(s, sizeof(s), "%08li", score);
    return s;
}

class Play : public ShellTest {
protected:
    EffectWatch fx;

    void SetUp() override
    {
        ShellTest::SetUp();
        fx.Open();
    }

    void TearDown() override
    {
        fx.Close();
        ShellTest::TearDown();
    }

    // A fresh run of the shell without the settings the last one saved
    // (with config as its klob-config when given).
    void Restart(const char* config = "")
    {
        TearDown();
        remove("klob-config");
        g = GameShell();
        StartShell(config);
        fx.Open();
    }

    // The ball waits at its launch place for good (until it is launched
    // anew), so that it neither scores nor touches the piece.
    void HoldBall() { g.ball->launch = NEVER; }

    // Sets the mode on the title screen, then starts a game with ESC and
    // runs the tick that sets it up.
    void StartGame(bool timed = false, Uint32 limit = TIME_LIMIT_5)
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        if (timed == g.marathonMode) {
            g.mainMenu->SetChoice(4);
            Press(SDLK_RETURN);
            Frame();
        }
        for (int i = 0; i < 3 && timed && g.timeLimit != limit; i++) {
            g.mainMenu->SetChoice(5);
            Press(SDLK_RETURN);
            Frame();
        }
        ASSERT_EQ(g.marathonMode, !timed);
        if (timed) {
            ASSERT_EQ(g.timeLimit, limit);
        }
        HoldBall();
        Press(SDLK_ESCAPE);
        Frame();
        Frame();
        ASSERT_TRUE(g.inGame);
        ASSERT_EQ(g.state, PLAY_SCREEN);
    }

    // Gravity is not due again until a test makes it so.
    void NoGravity() { g.lastDrop = NEVER; }
    void GravityDue() { g.lastDrop = get_ticks() - g.fallDelay; }

    // The falling piece as type with the given blocks, entry 0 first.
    void Place(int type, std::initializer_list<int> cells)
    {
        g.tetrad->Init(type);
        int n = 0;
        for (int c : cells)
            g.tetrad->block[n++] = c;
        g.tetrad->count = n;
    }

    void ClearWell() { memset(g.bucket->cell, 0, sizeof(g.bucket->cell)); }

    // Row r filled with landed blocks, except the columns in gaps.
    void FillRow(int r, std::initializer_list<int> gaps)
    {
        for (int c = 0; c < WELL_COLUMNS; c++) {
            bool gap = false;
            for (int x : gaps)
                gap = gap || x == c;
            g.bucket->cell[r * WELL_COLUMNS + c] = gap ? 0 : (3 | CELL_PLACED);
        }
    }

    int Filled()
    {
        int n = 0;
        for (int v : g.bucket->cell)
            n += v != 0;
        return n;
    }

    bool AllBreaking()
    {
        for (int v : g.bucket->cell)
            if (v != 0 && !(v & CELL_BREAKING))
                return false;
        return true;
    }

    // Runs 16 ms frames until a frame's well drawing removed lines or a
    // second has gone; the number removed.
    int FramesUntilLines()
    {
        for (int i = 0; i < 60; i++) {
            Frame();
            if (g.lines != 0)
                return g.lines;
        }
        return 0;
    }

    // The bottom n rows completed and breaking, as a landing leaves them.
    void BreakRows(int n)
    {
        for (int r = WELL_ROWS - n; r < WELL_ROWS; r++)
            for (int c = 0; c < WELL_COLUMNS; c++)
                g.bucket->AddBlock(r * WELL_COLUMNS + c, 2);
    }

    // Sends the ball up past the top edge, where the paddle is not.
    void LoseBall()
    {
        g.paddle->x = WELL_X;
        g.paddle->sizex = 4;
        g.ball->x = 184;
        g.ball->y = WELL_Y;
        g.ball->angle = 90;
        g.ball->launch = 0;
        g.ball->lastmove = get_ticks();
    }

    // Sends the ball up into the top paddle.
    void BounceBall()
    {
        LoseBall();
        g.ball->x = 136;
    }

    // The well full but for column 0 from row 2 down, a fresh piece at
    // the entry that cannot move down.
    void FullWell()
    {
        ClearWell();
        for (int r = 2; r < WELL_ROWS; r++)
            FillRow(r, {0});
        g.tetrad->Init(2);
    }
};

}  // namespace

#endif
