/*
 * Writes the whole state of a game as text, one labelled line per group of values, and condenses
 * that text into a 64-bit number. Because the digest is computed from the text, two states with
 * the same text have the same digest, and any change to a line's wording or format changes the
 * digests as well. Times come from the shell's stored values and not from a running clock.
 */
#include "replay/dump.h"

#include <stdarg.h>
#include <stdio.h>

#include "klob/shell.h"

namespace {

class Out {
public:
    std::string text;

    // Cuts a line to 255 characters, and what is cut is missing from the digest too. The attribute
    // counts the hidden this as argument 1, so the format is number 2.
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buf[256];
        va_list args;
        va_start(args, format);
        vsnprintf(buf, sizeof(buf), format, args);
        va_end(args);
        text += buf;
        text += '\n';
    }
};

const char* yes(bool b)
{
    return b ? "yes" : "no";
}

void piece(Out& o, const char* name, Tetrad* t)
{
    std::string blocks;
    // The count is clamped for the loop only, to keep it inside block. The line below prints it as
    // it is, so a count of -1 shows as -1 with no blocks after it.
    int n = t->count < 0 ? 0 : t->count > TETRAD_MAX_BLOCKS ? TETRAD_MAX_BLOCKS : t->count;
    for (int i = 0; i < n; i++)
        blocks += " " + std::to_string(t->block[i]);
    o.Line("%s type %d colour %d moves %d landed %s blocks %d:%s", name, t->type, t->colour,
           t->moves, yes(t->landed), t->count, blocks.c_str());
}

}  // namespace

const char* state_name(int state)
{
    // The order must follow the screen constants, with GAMEOVER_SCREEN last, since the state is
    // used directly as the index.
    static const char* const names[] = {"TITLE_SCREEN",     "PLAY_SCREEN",    "OPTION_SCREEN",
                                        "CONTROL_SCREEN",   "HIGHSCORE_SCREEN", "GAMEOVER_SCREEN"};
    return state >= 0 && state <= GAMEOVER_SCREEN ? names[state] : "?";
}

std::string state_text(GameShell& g)
{
    Out o;
    o.Line("screen %s (%d) quit %s in game %s mode %s time limit %u name entry %s player \"%s\"",
           state_name(g.state), g.state, yes(g.quit), yes(g.inGame),
           g.marathonMode ? "marathon" : "timed", (unsigned)g.timeLimit, yes(g.nameEntry),
           g.playerName);
    // On the play screen the time is still running and is worked out from the start; elsewhere the
    // stored value holds it. Unsigned subtraction stays right when the tick counter wraps.
    Uint32 elapsed = g.state == PLAY_SCREEN ? g.now - g.gameStart : g.pausedElapsed;
    // The milliseconds are padded to three digits: 61034 gives 61.034, where a plain %u would give
    // 61.34.
    o.Line("time now %u elapsed %u.%03u s game start %u deadline %u paused elapsed %u "
           "paused remaining %u",
           (unsigned)g.now, (unsigned)(elapsed / 1000), (unsigned)(elapsed % 1000),
           (unsigned)g.gameStart, (unsigned)g.deadline, (unsigned)g.pausedElapsed,
           (unsigned)g.pausedRemaining);
    o.Line("clocks screen %u message %u popup %u last drop %u fall delay %u", (unsigned)g.screenTimer,
           (unsigned)g.messageShownAt, (unsigned)g.popupShownAt, (unsigned)g.lastDrop,
           (unsigned)g.fallDelay);
    o.Line("score %d lines %d since speed-up %d balls lost %d well restarts %d key steps %d "
           "landed %s breaking %s tables %d/%d",
           (int)g.score, g.lines, g.linesSinceSpeedUp, g.ballsLost, g.wellRestarts, g.keySteps,
           yes(g.pieceLanded), yes(g.wasBreaking), g.shownTable, g.scoreTable);
    o.Line("input pad %d,%d joy prev %d,%d mouse %d joy press %u release %u repeating %s",
           g.padDx, g.padDy, g.joyPrevX, g.joyPrevY, g.mouseAccum, (unsigned)g.joyPressAt,
           (unsigned)g.joyReleaseAt, yes(g.joyRepeating));
    // Everything below reads through these pointers, so a shell without them ends its text here.
    // The main menu may be missing and is tested separately.
    if (!g.opt || !g.bucket || !g.tetrad || !g.nextTetrad || !g.ball || !g.paddle) {
        o.Line("objects not created");
        return o.text;
    }
    Option& opt = *g.opt;
    o.Line("rules ball+stack %d ball+tetrad %d stack+ball %d tetrad+ball %d frequency %d "
           "clock %u lines %d balls %d: %s",
           opt.ruleballstack, opt.ruleballtetrad, opt.rulestackball, opt.ruletetradball,
           opt.rulefrequency, (unsigned)opt.ruleclock, opt.rulelines, opt.ruleballs,
           opt.ruletext);
    o.Line("settings level %d speed %d junk %d pads %d/%d music %d/%d sound %s keys %d %d %d %d %d",
           opt.level, opt.speed, opt.junk, opt.padplacement, opt.padsize, opt.music,
           opt.currentmusic, yes(opt.soundfx), opt.keys[0], opt.keys[1], opt.keys[2],
           opt.keys[3], opt.keys[4]);
    piece(o, "piece", g.tetrad);
    piece(o, "preview", g.nextTetrad);
    Ball& b = *g.ball;
    // Nine significant digits are enough to tell any two different floats apart, so even the
    // smallest drift in the ball shows in the text and the digest.
    o.Line("ball state %d x %.9g y %.9g heading %.9g speed %.9g start %.9g bounces %d "
           "last move %u launch %u visible %s",
           b.state, b.x, b.y, b.angle, b.speed, b.startspeed, b.bounces, (unsigned)b.lastmove,
           (unsigned)b.launch, yes(b.visible));
    Paddle& p = *g.paddle;
    o.Line("paddles x %d y %d size %dx%d speed %.9g,%.9g", p.x, p.y, p.sizex, p.sizey, p.xspeed,
           p.yspeed);
    if (g.mainMenu)
        o.Line("main menu choice %d of %d", g.mainMenu->GetChoice(), g.mainMenu->NumChoices());
    Bucket& w = *g.bucket;
    o.Line("well full rows %d..%d break start %u", w.fullTop, w.fullBottom, (unsigned)w.breakStart);
    for (int r = 0; r < WELL_ROWS; r++) {
        // With 10 columns this is 48 bytes: 3 for the row number, 40 for the cells and the
        // terminator fit, as long as no cell value needs more than three characters.
        char row[WELL_COLUMNS * 4 + 8];
        int n = snprintf(row, sizeof(row), "%2d:", r);
        for (int c = 0; c < WELL_COLUMNS; c++) {
            int v = w.cell[r * WELL_COLUMNS + c];
            // Both formats are four characters wide, which keeps the columns aligned. The one for
            // an empty cell ignores the extra argument, as printf allows.
            n += snprintf(row + n, sizeof(row) - n, v ? " %3d" : "   .", v);
        }
        o.Line("%s", row);
    }
    return o.text;
}

Uint64 state_digest(GameShell& g)
{
    // This is 64-bit FNV-1a, which takes each byte in with the exclusive or before multiplying;
    // swapping the two steps would give other digests. The product wraps modulo 2^64 by design.
    Uint64 h = 14695981039346656037ull;
    for (unsigned char c : state_text(g)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
