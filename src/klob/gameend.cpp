// The end of a game: the game-over screen, the way on to the title or the
// name entry, and the high-score screen that shows the tables in turn or
// takes the name for a new entry.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "klob/screens.h"
#include "media/media.h"

enum {
    TABLE_MS = 8000,          // each table is shown this long
    LAST_TABLE = SCORE_10MIN,
    NAME_LINE = 3             // the name line's choice in nameMenu
};

static const char NAME_PLACEHOLDER[] = "_";
static const char NAME_INDENT[] = "     ";

// The table of the game that ended.
static int score_table(GameShell& g)
{
    if (g.marathonMode)
        return SCORE_MARATHON;
    if (g.timeLimit == TIME_LIMIT_2)
        return SCORE_2MIN;
    if (g.timeLimit == TIME_LIMIT_10)
        return SCORE_10MIN;
    return SCORE_5MIN;
}

// On from the game-over screen: the name entry for a score that beats the
// table's lowest, else the title screen; the field is set up afresh.
static void continue_after_game(GameShell& g)
{
    g.scoreTable = score_table(g);
    if (g.opt->GetHighScore(g.scoreTable, SCORE_PLACES - 1) < g.score) {
        g.nameEntry = true;
        g.state = HIGHSCORE_SCREEN;
    } else {
        g.state = TITLE_SCREEN;
    }
    // the tables and the title screen both count from here
    g.screenTimer = get_ticks();
    g.inGame = false;
    g.tetrad->Init(g.nextTetrad->GetType());
    g.nextTetrad->Init(rand() % 7);
    reset_field(g);
    main_menu_idle(g);
    g.messageText->SetText("Welcome to KLOB!");
    music_after_game(g);
}

static void enter_name(GameShell& g);

// A quit (a window close, SIGTERM) while a name is to be typed does not
// lose the score: the entry ends at once with the name typed so far, the
// settings are saved, and the game ends after the frame.
static void quit_during_entry(GameShell& g)
{
    g.quit = true;
    g.shownTable = g.scoreTable;
    enter_name(g);
}

void gameover_step(GameShell& g)
{
    draw_bg(true, g.screen, g.opt);
    g.bucket->Draw(g.screen);
    g.scoreText->Draw(g.screen);
    if (g.marathonMode) {
        draw_gameover(g.screen, get_ticks() - g.gameStart);
    } else {
        draw_gameover(g.screen);
        g.timerText->SetText("00:00.00");
    }
    g.timerText->Draw(g.screen);

    SDL_Event e;
    while (poll_event(g, e)) {
        input_any_screen(g, e);
        switch (e.type) {
        case SDL_KEYDOWN: {
            SDLKey sym = e.key.keysym.sym;
            if (sym == SDLK_RETURN || sym == SDLK_ESCAPE || sym == SDLK_SPACE)
                continue_after_game(g);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_JOYBUTTONDOWN:
            push_key(g, SDL_KEYDOWN, SDLK_RETURN);
            break;
        case SDL_QUIT:
            g.quit = true;
            break;
        default:
            break;
        }
    }
    // A quit in the frame that went on to the name entry, before or after
    // the key that did.
    if (g.quit && g.nameEntry)
        quit_during_entry(g);
}

// "     " and the name, with the cursor "_" while there is room.
static void show_name_line(GameShell& g)
{
    size_t n = strlen(g.playerName);
    snprintf(g.textLine, sizeof(g.textLine), "%s%s%s", NAME_INDENT, g.playerName,
             n < SCORE_NAME_LEN ? "_" : "");
    g.nameMenu->ModChoice(g.textLine, NAME_LINE);
}

static void enter_name(GameShell& g)
{
    g.nameEntry = false;
    g.screenTimer = get_ticks();
    g.opt->InsertScore(g.score, g.playerName, g.scoreTable);
    if (!g.opt->WriteConfig())
        printf("Settings were not saved.\n");
    g.highScoreText->SetText(g.opt->GetHighScoreText(g.shownTable));
    g.nameMenu->ModChoice("     _", NAME_LINE);
    strcpy(g.playerName, NAME_PLACEHOLDER);
    strcpy(g.textLine, "--------");
}

static void type_letter(GameShell& g, const SDL_keysym& key)
{
    char c = (char)key.sym;
    if (key.mod & (KMOD_LSHIFT | KMOD_RSHIFT))
        c = (char)(c - 32);
    size_t n = strlen(g.playerName);
    if (n == 0 || strcmp(g.playerName, NAME_PLACEHOLDER) == 0)
        n = 0;
    else if (n >= SCORE_NAME_LEN)
        n = SCORE_NAME_LEN - 1;   // a full name loses its last letter
    g.playerName[n] = c;
    g.playerName[n + 1] = '\0';
    show_name_line(g);
}

static void name_entry_event(GameShell& g, const SDL_Event& e)
{
    if (e.type == SDL_JOYBUTTONDOWN) {
        push_key(g, SDL_KEYDOWN, SDLK_RETURN);
        return;
    }
    if (e.type == SDL_QUIT) {
        quit_during_entry(g);
        return;
    }
    if (e.type != SDL_KEYDOWN)
        return;
    SDLKey sym = e.key.keysym.sym;
    if (sym == SDLK_RETURN) {
        enter_name(g);
    } else if (sym == SDLK_BACKSPACE) {
        size_t n = strlen(g.playerName);
        if (n > 0)
            g.playerName[n - 1] = '\0';
        show_name_line(g);
    } else if (sym >= SDLK_a && sym <= SDLK_z) {
        type_letter(g, e.key.keysym);
    }
}

void highscore_step(GameShell& g)
{
    draw_bg(false, g.screen, g.opt);
    if (g.nameEntry) {
        g.shownTable = g.scoreTable;
        g.highScoreText->SetText(g.opt->GetHighScoreText(g.shownTable));
    }
    g.highScoreText->Draw(g.screen);

    // The tables do not turn while a name is typed, however long a frame
    // takes: turning away from the last table would drop the entry.
    if (g.nameEntry) {
        g.screenTimer = get_ticks();
        g.nameMenu->Draw(g.screen);
    } else if (get_ticks() - g.screenTimer > TABLE_MS) {
        g.screenTimer = get_ticks();
        if (g.shownTable < LAST_TABLE) {
            g.shownTable++;
        } else {
            g.shownTable = 0;
            g.state = TITLE_SCREEN;
        }
        g.highScoreText->SetText(g.opt->GetHighScoreText(g.shownTable));
    }

    SDL_Event e;
    while (poll_event(g, e)) {
        input_any_screen(g, e);
        if (g.nameEntry) {
            name_entry_event(g, e);
        } else if (e.type == SDL_QUIT) {
            g.quit = true;
        } else if (e.type != SDL_KEYUP) {
            g.screenTimer = get_ticks();
            g.state = TITLE_SCREEN;
        }
    }
}
