// The title screen and its main menu: starting, pausing and ending games,
// the game mode and time limit, the idle turn to the high-score tables,
// full screen, quitting, and the hidden holiday-art keys.
#include <stdio.h>
#include <stdlib.h>

#include "klob/screens.h"
#include "media/media.h"

enum {
    TITLE_IDLE_MS = 8000,
    MENU_X = 72,
    MENU_Y = 88
};

// Main menu choices.
enum {
    CHOICE_START = 1,
    CHOICE_RULES = 2,
    CHOICE_CONTROLS = 3,
    CHOICE_MODE = 4,
    CHOICE_LIMIT = 5,
    CHOICE_GRAPHICS = 6,
    CHOICE_QUIT = 7
};

// The hidden sequence: x, m, a, s.
enum {
    HOLIDAY_K1 = SDLK_x,
    HOLIDAY_K2 = SDLK_m,
    HOLIDAY_K3 = SDLK_a,
    HOLIDAY_K4 = SDLK_s,
    HOLIDAY_DONE = 4
};

// Both texts are 21 characters long, the timed one padded with spaces, so switching keeps the
// label's length.
static const char* mode_text(bool marathon)
{
    return marathon ? "Game Mode  = Marathon" : "Game Mode  = Timed   ";
}

static const char* limit_text(Uint32 limit)
{
    switch (limit) {
    case TIME_LIMIT_2: return "Time Limit = 02:00";
    case TIME_LIMIT_10: return "Time Limit = 10:00";
    default: return "Time Limit = 05:00";
    }
}

// The order of the AddChoice calls has to match the CHOICE_ numbers 1 to 7, because choose and the
// later label and state changes address the lines by number.
void build_main_menu(GameShell& g)
{
    Menu* m = g.mainMenu;
    m->SetPos(MENU_X, MENU_Y);
    m->AddChoice("Start Game!", MENU_NORMAL);
    m->AddChoice("Rules/Difficulty...", MENU_NORMAL);
    m->AddChoice("Controls...", MENU_NORMAL);
    m->AddChoice(mode_text(g.marathonMode), MENU_NORMAL);
    m->AddChoice(limit_text(g.timeLimit), g.marathonMode ? MENU_DISABLED : MENU_NORMAL);
    m->AddChoice("Graphics/Sound...", MENU_NORMAL);
    m->AddChoice("Quit", MENU_NORMAL);
}

// Reverses the labels and states that start_or_resume sets for a new game, but keeps the time
// limit disabled in marathon mode.
void main_menu_idle(GameShell& g)
{
    Menu* m = g.mainMenu;
    m->ModChoice("Start Game!", CHOICE_START);
    m->ModChoice("Rules/Difficulty...", CHOICE_RULES);
    m->SetState(CHOICE_MODE, MENU_NORMAL);
    m->SetState(CHOICE_LIMIT, g.marathonMode ? MENU_DISABLED : MENU_NORMAL);
}

void reset_field(GameShell& g)
{
    g.bucket->Init(g.opt->GetJunk());
    g.ball->Init(g.opt->GetSpeedBall());
    g.paddle->Init(g.opt->GetPadSizeX(), g.opt->GetPadSizeY());
    g.wellRestarts = g.ballsLost = g.linesSinceSpeedUp = 0;
    g.messageShownAt = get_ticks();
}

// Moves the clock's start back by the time already played: with pausedElapsed 40000 at tick
// 100000, gameStart becomes 60000 and the elapsed time carries on from 40000. A new game zeroes
// pausedElapsed first, so its clock starts from now.
void start_or_resume(GameShell& g)
{
    g.ball->UpdateTime();
    if (!g.inGame) {
        g.mainMenu->ModChoice("Resume Game", CHOICE_START);
        g.mainMenu->ModChoice("End Current Game", CHOICE_RULES);
        g.mainMenu->SetState(CHOICE_MODE, MENU_DISABLED);
        g.mainMenu->SetState(CHOICE_LIMIT, MENU_DISABLED);
        g.opt->RuleFrequencyInit();
        g.pausedElapsed = 0;
    } else {
        g.opt->RuleFrequencyResume();
    }
    // A resumed game keeps its clock: the elapsed time (marathon) and the
    // time left (timed) are those saved at the pause.
    g.gameStart = get_ticks() - g.pausedElapsed;
    g.deadline = get_ticks() + g.pausedRemaining;
    g.pausedElapsed = 0;
    g.state = PLAY_SCREEN;
}

// Abandons the paused game: its score is not recorded.
static void end_game(GameShell& g)
{
    g.inGame = false;
    // The pieces are numbered 0 to 6 here. These two draws, in this order, are part of the random
    // sequence that a replay repeats from the recorded seed.
    g.tetrad->Init(rand() % 7);
    g.nextTetrad->Init(rand() % 7);
    g.opt->RuleFrequencyInit();
    reset_field(g);
    main_menu_idle(g);
    g.messageText->SetText("Welcome to KLOB!");
    sfx(g, CHANNEL_INTERFACE, plop);
    g.mainMenu->MoveCursor(1);
}

static void switch_mode(GameShell& g)
{
    g.marathonMode = !g.marathonMode;
    g.mainMenu->ModChoice(mode_text(g.marathonMode), CHOICE_MODE);
    g.mainMenu->SetState(CHOICE_LIMIT, g.marathonMode ? MENU_DISABLED : MENU_NORMAL);
}

// Goes from 5 to 10 to 2 and back to 5 minutes; a value outside these three also becomes
// TIME_LIMIT_5.
static void cycle_time_limit(GameShell& g)
{
    if (g.timeLimit == TIME_LIMIT_5)
        g.timeLimit = TIME_LIMIT_10;
    else if (g.timeLimit == TIME_LIMIT_10)
        g.timeLimit = TIME_LIMIT_2;
    else
        g.timeLimit = TIME_LIMIT_5;
    g.mainMenu->ModChoice(limit_text(g.timeLimit), CHOICE_LIMIT);
}

static void choose(GameShell& g)
{
    int choice = g.mainMenu->GetChoice();
    sfx(g, CHANNEL_INTERFACE, tick);
    // The cursor may have been left on a line that was disabled since
    // (the mode and the time limit during a game): such a line does nothing.
    if (g.mainMenu->GetState(choice) == MENU_DISABLED)
        return;
    switch (choice) {
    case CHOICE_START:
        start_or_resume(g);
        break;
    case CHOICE_RULES:
        if (g.inGame) {
            end_game(g);
        } else {
            g.opt->graphicsmenu.SetActive(false);
            g.opt->rulesmenu.SetActive(true);
            g.state = OPTION_SCREEN;
        }
        break;
    case CHOICE_CONTROLS: g.state = CONTROL_SCREEN; break;
    case CHOICE_MODE: switch_mode(g); break;
    case CHOICE_LIMIT: cycle_time_limit(g); break;
    case CHOICE_GRAPHICS: g.state = OPTION_SCREEN; break;
    case CHOICE_QUIT: g.quit = true; break;
    default: break;
    }
}

static void toggle_full_screen(GameShell& g)
{
    // The exclusive or flips the full-screen bit and leaves the other video flags alone. Later
    // drawing goes through g.screen, so it has to take the surface that init_video returns.
    g.opt->SetVideoFlags(g.opt->GetVideoFlags() ^ SDL_FULLSCREEN);
    g.screen = init_video(g.opt->GetVideoBpp(), (int)g.opt->GetVideoFlags());
    SDL_ShowCursor(0);
}

// holidayStep counts the letters matched so far. An m or a out of turn sets it back to 0, while a
// repeated x, an early s or an unrelated key leaves it alone, so x, x, m, a, s still completes.
// After completion, m or a clears the count and the sequence can be entered again.
static void holiday_key(GameShell& g, int sym)
{
    switch (sym) {
    case HOLIDAY_K1:
        if (g.holidayStep == 0)
            g.holidayStep = 1;
        break;
    case HOLIDAY_K2:
        g.holidayStep = g.holidayStep == 1 ? 2 : 0;
        break;
    case HOLIDAY_K3:
        g.holidayStep = g.holidayStep == 2 ? 3 : 0;
        break;
    case HOLIDAY_K4:
        if (g.holidayStep == 3) {
            g.tetrad->Xmas();
            g.nextTetrad->Xmas();
            g.ball->Xmas();
            g.paddle->Xmas();
            g.bucket->Xmas();
            // Calls play_chunk directly instead of sfx, so it is heard even with the sound effects
            // turned off.
            play_chunk(CHANNEL_EVENT, newrule);
            g.holidayStep = HOLIDAY_DONE;
        }
        break;
    default:
        break;
    }
}

static void title_key(GameShell& g, int sym)
{
    switch (sym) {
    case SDLK_ESCAPE:
        sfx(g, CHANNEL_INTERFACE, toing);
        start_or_resume(g);
        break;
    case SDLK_RETURN:
        choose(g);
        break;
    case SDLK_UP:
    case SDLK_DOWN:
        if (g.mainMenu->MoveCursor(sym == SDLK_UP ? 1 : 2))
            sfx_rotate(g);
        break;
    case SDLK_q:
        g.quit = true;
        break;
    case SDLK_f:
        toggle_full_screen(g);
        break;
    default:
        holiday_key(g, sym);
        break;
    }
}

void title_step(GameShell& g)
{
    printf("TITLE_SCREEN\n");
    draw_bg(false, g.screen, g.opt);
    draw_title(g.screen);
    g.mainMenu->Draw(g.screen);

    // The wait must exceed the limit: 8000 ms stays here, 8001 leaves. The test comes before
    // polling, so an event arriving in that same frame does not by itself cancel the switch.
    if (get_ticks() - g.screenTimer > TITLE_IDLE_MS) {
        g.screenTimer = get_ticks();
        g.state = HIGHSCORE_SCREEN;
    }

    SDL_Event e;
    while (poll_event(g, e)) {
        input_any_screen(g, e);
        // Every event restarts the idle wait, even one of a type the switch below ignores.
        g.screenTimer = g.now;
        switch (e.type) {
        case SDL_KEYDOWN:
            title_key(g, e.key.keysym.sym);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
            menu_mouse(g, e);
            break;
        case SDL_JOYAXISMOTION:
            menu_axis(g, e, false);
            break;
        case SDL_JOYBUTTONDOWN:
            menu_button(g, e);
            break;
        case SDL_QUIT:
            g.quit = true;
            break;
        default:
            break;
        }
    }
}
