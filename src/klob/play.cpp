// The play tick: a new game, time up, rule changes, the ball, gravity, the
// player's keys, drawing and scoring the lines. drop_piece is one gravity
// step and what follows a landing.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "klob/screens.h"
#include "media/media.h"

enum {
    KEY_STEP_MS = 20,          // a repeated move key moves once per 20 ms of frame
    LINE_POINTS = 500,         // times 2 to the number of lines
    BOUNCE_POINTS = 100,
    BALL_PENALTY = 100,        // times the balls lost in this game
    OVERFLOW_PENALTY = 5000,   // times the overflows in this game
    SPEED_UP_LINES = 5,        // more lines than this speed the piece up
    SPEED_UP_MS = 100,
    MUSIC_FADE_MS = 1000
};

static const char SCREENSHOT_FILE[] = "screen.bmp";

bool drop_piece(Tetrad* tetrad, Tetrad* next, Bucket* bucket, unsigned& lastDrop,
                bool& landedFlag, bool& marathonMode, Option* opt, int& state)
{
    bool result = false;

    // A piece that has already landed has its blocks in the well: it is
    // not moved or written again, only what follows a landing runs.
    if (tetrad->HasLanded() || !tetrad->MoveDown(bucket)) {
        if (tetrad->GetMoves() == 0) {
            // never moved: the well is full up to the entry
            if (marathonMode) {
                state = GAMEOVER_SCREEN;
                bucket->GreyOut();
                Mix_FadeOutMusic(MUSIC_FADE_MS);
                if (opt->GetSoundFx())
                    play_chunk(CHANNEL_EVENT, twobits);
            } else {
                bucket->StartOver();
                result = true;
            }
        }
        // while lines break the landed piece stays; the tick brings in
        // the next one when the break is over
        if (!bucket->IsBreaking()) {
            tetrad->Init(next->GetType());
            next->Init(rand() % 7);
            if (opt->GetSoundFx())
                play_chunk(CHANNEL_INTERFACE, plop);
        }
        landedFlag = true;
    }
    lastDrop = get_ticks();
    return result;
}

// The landed piece waits in the well for the break to end.
static bool piece_waiting(GameShell& g)
{
    return g.tetrad->HasLanded() && g.bucket->IsBreaking();
}

// One gravity step; a waiting piece is left where it is, on the same
// clock. True when a timed game's well overflowed.
static bool gravity_step(GameShell& g)
{
    if (piece_waiting(g)) {
        g.lastDrop = get_ticks();
        return false;
    }
    return drop_piece(g.tetrad, g.nextTetrad, g.bucket, g.lastDrop, g.pieceLanded,
                      g.marathonMode, g.opt, g.state);
}

static void next_piece(GameShell& g)
{
    g.tetrad->Init(g.nextTetrad->GetType());
    g.nextTetrad->Init(rand() % 7);
}

// A score change shown under the well: sign and points.
static void popup(GameShell& g, char sign, int points)
{
    snprintf(g.textLine, sizeof(g.textLine), "%c%i", sign, points);
    g.popupText->SetText(g.textLine);
    g.popupShownAt = g.now;
}

static void overflow_penalty(GameShell& g)
{
    g.wellRestarts++;
    int penalty = OVERFLOW_PENALTY * g.wellRestarts;
    popup(g, '-', penalty);
    g.score = g.score - penalty + 1;
}

static void new_game(GameShell& g)
{
    g.messageShownAt = get_ticks();
    g.opt->SetStart();
    g.score = 0;
    g.deadline = get_ticks() + g.timeLimit;
    g.gameStart = get_ticks();
    g.pausedElapsed = 0;
    g.inGame = true;
}

static void time_up(GameShell& g)
{
    g.state = GAMEOVER_SCREEN;
    Mix_FadeOutMusic(MUSIC_FADE_MS);
    g.bucket->GreyOut();
    sfx(g, CHANNEL_EVENT, twobits);
}

static void ball_step(GameShell& g)
{
    int r = g.ball->Move(g.paddle, g.bucket, g.tetrad, g.nextTetrad, g.opt);
    if (r == BALL_LOST) {
        g.ball->Init(g.opt->GetSpeedBall());
        g.opt->RuleFrequencyAddBall();
        if (g.marathonMode) {
            g.tetrad->MoveUp(g.bucket);
            g.bucket->AddJunk();
            gravity_step(g);
            g.score += 1;
        } else {
            g.ballsLost++;
            int penalty = BALL_PENALTY * g.ballsLost;
            popup(g, '-', penalty);
            g.score = g.score - penalty + 1;
        }
    } else if (r == BALL_BOUNCED) {
        g.score += BOUNCE_POINTS;
        sfx(g, CHANNEL_BALL, (rand() & 1) ? bounce1 : bounce2);
    }
}

static void break_step(GameShell& g)
{
    if (g.wasBreaking) {
        g.wasBreaking = g.bucket->IsBreaking();
        if (!g.wasBreaking && g.tetrad->HasLanded())
            next_piece(g);
    } else {
        g.wasBreaking = g.bucket->IsBreaking();
        if (g.wasBreaking)
            sfx(g, CHANNEL_INTERFACE, bust);
    }
}

// The first move-key event after a release moves one step; a repeated one
// a step per whole 20 ms of the previous frame, at least one.
static void set_key_steps(GameShell& g)
{
    if (g.keySteps != 0)
        g.keySteps = (int)((g.now - g.prevFrame) / KEY_STEP_MS);
    if (g.keySteps == 0)
        g.keySteps = 1;
}

static void pause_game(GameShell& g)
{
    // a game that ended (or was paused) earlier in this frame stays so
    if (g.state != PLAY_SCREEN)
        return;
    sfx(g, CHANNEL_INTERFACE, toing);
    Uint32 t = get_ticks();
    g.pausedRemaining = g.deadline > t ? g.deadline - t : 0;
    g.pausedElapsed = t - g.gameStart;
    g.opt->RuleFrequencyPause();
    g.screenTimer = get_ticks();
    // The menu opens on "Resume Game", wherever the cursor was when the game
    // started: RETURN, the usual way back, must not end the game.
    g.mainMenu->SetChoice(1);
    g.state = TITLE_SCREEN;
}

static void move_sideways(GameShell& g, bool right)
{
    if (g.tetrad->HasLanded())
        return;
    set_key_steps(g);
    for (int i = 0; i < g.keySteps; i++) {
        bool moved = right ? g.tetrad->MoveRight(g.bucket) : g.tetrad->MoveLeft(g.bucket);
        if (moved)
            sfx(g, CHANNEL_INTERFACE, tick);
    }
}

static void move_down(GameShell& g)
{
    if (g.pieceLanded || g.tetrad->HasLanded())
        return;
    set_key_steps(g);
    for (int i = 0; i < g.keySteps; i++) {
        if (g.tetrad->HasLanded())
            break;
        if (drop_piece(g.tetrad, g.nextTetrad, g.bucket, g.lastDrop, g.pieceLanded,
                       g.marathonMode, g.opt, g.state)) {
            overflow_penalty(g);
            continue;
        }
        if (g.pieceLanded)
            break;
    }
}

static void rotate(GameShell& g, bool clockwise)
{
    if (!g.tetrad->HasLanded() && g.tetrad->Rotate(g.bucket, clockwise))
        sfx_rotate(g);
}

static void screenshot(GameShell& g)
{
    SDL_RWops* file = SDL_RWFromFile(SCREENSHOT_FILE, "wb");
    if (file)
        SDL_SaveBMP_RW(g.screen, file, 1);
}

// The first match wins: ESC, right, left, down, clockwise,
// counter-clockwise, print screen.
static void play_key(GameShell& g, int sym)
{
    Option* opt = g.opt;
    if (sym == SDLK_ESCAPE)
        pause_game(g);
    else if (sym == opt->GetKey(1))
        move_sideways(g, true);
    else if (sym == opt->GetKey(0))
        move_sideways(g, false);
    else if (sym == opt->GetKey(2))
        move_down(g);
    else if (sym == opt->GetKey(3))
        rotate(g, true);
    else if (sym == opt->GetKey(4))
        rotate(g, false);
    else if (sym == SDLK_PRINT)
        screenshot(g);
}

static void play_events(GameShell& g)
{
    SDL_Event e;
    while (poll_event(g, e)) {
        input_any_screen(g, e);
        switch (e.type) {
        case SDL_KEYDOWN:
            play_key(g, e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            g.pieceLanded = false;
            g.keySteps = 0;
            break;
        case SDL_QUIT:
            g.quit = true;
            break;
        default:
            play_input(g, e);
            break;
        }
    }
}

static void score_lines(GameShell& g)
{
    if (g.lines == 0)
        return;
    if (g.opt->GetTetSpeedUp()) {
        g.linesSinceSpeedUp += g.lines;
        if (g.linesSinceSpeedUp > SPEED_UP_LINES) {
            g.linesSinceSpeedUp = 0;
            if (g.fallDelay > SPEED_UP_MS)
                g.fallDelay -= SPEED_UP_MS;
        }
    }
    g.opt->RuleFrequencyAddLines(g.lines);
    int points = LINE_POINTS * (int)pow(2.0, g.lines);
    popup(g, '+', points);
    g.score += points;
}

void play_step(GameShell& g)
{
    if (!g.inGame)
        new_game(g);

    if (!g.marathonMode && get_ticks() > g.deadline)
        time_up(g);

    if (g.opt->RuleFrequencyNow()) {
        sfx(g, CHANNEL_EVENT, newrule);
        g.opt->NewRule();
        g.messageText->SetText(g.opt->GetRuleText());
        g.messageShownAt = g.now;
    }

    ball_step(g);

    if (g.padDx != 0)
        g.paddle->MoveX(g.padDx);
    if (g.padDy != 0)
        g.paddle->MoveY(g.padDy);

    break_step(g);

    if (get_ticks() > g.lastDrop + g.fallDelay && gravity_step(g))
        overflow_penalty(g);

    play_joy_repeat(g);
    play_events(g);

    draw_bg(true, g.screen, g.opt);
    g.tetrad->Draw(g.screen);
    g.nextTetrad->Preview(g.screen);
    g.lines = g.bucket->Draw(g.screen);
    g.paddle->Draw(g.screen);
    g.ball->Draw(g.screen);
    draw_hud(g);

    score_lines(g);
    draw_score(g);
}
