/*
 * Judges one frame of the game by comparing a snapshot taken before it with the shell afterwards.
 * The snapshot has to be taken before the frame runs, because score, overflows and lost balls are
 * checked as changes. Checks on the screen, pieces, well, paddles and ball come first, then the
 * expected score is rebuilt from the frame's events and compared with the real one. The first
 * broken rule ends the check, so a message names one problem even when there are several.
 */
#include "soak_checks.h"

#include <math.h>

#include <sstream>

#include "klob/klob.h"
#include "pong/pong.h"
#include "tetris/tetris.h"

namespace {

// An empty cell is 0 and a filled one is 1 to 6 or 16 to 22. The breaking flag may only sit on a
// filled cell, so the flag alone is refused although its base is 0.
bool cell_value_ok(int v)
{
    int base = v & ~CELL_BREAKING;
    bool block = (base >= 1 && base <= 6) || (base >= 16 && base <= 22);
    if (v & CELL_BREAKING)
        return block;
    return v == 0 || block;
}

std::string piece_violation(const char* which, const Tetrad& t)
{
    std::ostringstream s;
    // The count is checked first because it bounds the reads of block[] below.
    if (t.count < 0 || t.count > TETRAD_MAX_BLOCKS) {
        s << which << " has " << t.count << " blocks";
        return s.str();
    }
    for (int i = 0; i < t.count; i++) {
        if (t.block[i] < 0 || t.block[i] >= WELL_CELLS) {
            s << which << " block " << i << " is at " << t.block[i];
            return s.str();
        }
        for (int j = 0; j < i; j++)
            if (t.block[j] == t.block[i]) {
                s << which << " blocks " << j << " and " << i << " are both at " << t.block[i];
                return s.str();
            }
    }
    return "";
}

// Doubles with each line: 1 line gives 1000, 4 give 8000. Zero lines would still give 500, so the
// caller must leave that case out.
long long line_points(int lines)
{
    return 500LL * (long long)pow(2.0, lines);
}

}  // namespace

FrameBefore before_frame(GameShell& g)
{
    return FrameBefore{g.state, g.inGame, g.marathonMode, g.score, g.wellRestarts, g.ballsLost};
}

std::string frame_violation(const FrameBefore& pre, GameShell& g, const BallSteps& steps)
{
    std::ostringstream s;
    if (g.state < TITLE_SCREEN || g.state > GAMEOVER_SCREEN) {
        s << "state " << g.state << " is no screen";
        return s.str();
    }

    std::string piece = piece_violation("falling piece", *g.tetrad);
    if (piece.empty())
        piece = piece_violation("next piece", *g.nextTetrad);
    if (!piece.empty())
        return piece;

    for (int i = 0; i < WELL_CELLS; i++)
        if (!cell_value_ok(g.bucket->cell[i])) {
            s << "well cell " << i << " holds " << g.bucket->cell[i];
            return s.str();
        }

    const Paddle& p = *g.paddle;
    if (p.sizex < 4 || p.sizex > 20 || p.sizey < 4 || p.sizey > 40) {
        s << "paddle lengths " << p.sizex << "x" << p.sizey;
        return s.str();
    }
    // Paddle lengths count tiles, so they are multiplied by TILE before being taken off the well's
    // far edge to get the last allowed position.
    if (p.x < WELL_X || p.x > WELL_X + WELL_COLUMNS * TILE - TILE * p.sizex || p.y < WELL_Y ||
        p.y > WELL_Y + WELL_ROWS * TILE - TILE * p.sizey) {
        s << "paddles at x " << p.x << " y " << p.y << " with lengths " << p.sizex << "x"
          << p.sizey << ", past their edges";
        return s.str();
    }

    const Ball& b = *g.ball;
    // Negated as a whole, so a coordinate that fails every comparison, as a NaN would, is reported
    // too.
    if (!(b.x >= WELL_X && b.x <= WELL_X + (WELL_COLUMNS - 1) * TILE && b.y >= WELL_Y &&
          b.y <= WELL_Y + (WELL_ROWS - 1) * TILE)) {
        s << "ball at (" << b.x << ", " << b.y << "), outside the well";
        return s.str();
    }

    // The score: only a play tick changes it, by what its events scored.
    if (pre.state != PLAY_SCREEN) {
        if (steps.calls != 0) {
            s << "the ball moved " << steps.calls << " times on screen " << pre.state;
            return s.str();
        }
        if (g.score != pre.score) {
            s << "score went from " << pre.score << " to " << g.score << " on screen "
              << pre.state;
            return s.str();
        }
        return "";
    }
    if (steps.calls != 1) {
        s << "the ball moved " << steps.calls << " times in one play tick";
        return s.str();
    }
    // A play tick that starts outside a game is scored as the first of a new one, from 0 and not
    // from the old score.
    long long expected = pre.inGame ? pre.score : 0;
    std::ostringstream events;
    if (steps.last == BALL_LOST) {
        if (pre.marathonMode) {
            expected += 1;
        } else {
            if (g.ballsLost != pre.ballsLost + 1) {
                s << "a lost ball took balls lost from " << pre.ballsLost << " to "
                  << g.ballsLost;
                return s.str();
            }
            // The penalty uses the count after the loss: the second lost ball gives 1 - 200, which
            // is -199.
            expected += 1 - 100LL * g.ballsLost;
        }
        events << " ball lost;";
    } else if (steps.last == BALL_BOUNCED) {
        expected += 100;
        events << " bounce;";
    } else if (steps.last != BALL_IN_PLAY) {
        s << "Ball::Move returned " << steps.last;
        return s.str();
    }
    if (g.wellRestarts < pre.wellRestarts || (pre.marathonMode && g.wellRestarts != 0)) {
        s << "overflows went from " << pre.wellRestarts << " to " << g.wellRestarts;
        return s.str();
    }
    // Each overflow is charged by its own number: going from 0 to 2 in one tick adds -4999 and
    // -9999, so -14998.
    for (int k = pre.wellRestarts + 1; k <= g.wellRestarts; k++) {
        expected += 1 - 5000LL * k;
        events << " overflow " << k << ";";
    }
    if (g.lines < 0 || g.lines > WELL_ROWS) {
        s << g.lines << " lines in one frame";
        return s.str();
    }
    if (g.lines) {
        expected += line_points(g.lines);
        events << " " << g.lines << " lines;";
    }
    if (g.score != expected) {
        s << "score " << g.score << " after a tick from " << pre.score
          << (pre.inGame ? "" : " (new game)") << " with" << events.str()
          << " should be " << expected;
        return s.str();
    }
    return "";
}
