// The game shell: start-up, the frame loop, the screens, shut-down.
#ifndef KLOB_KLOB_H
#define KLOB_KLOB_H

#include <SDL.h>

#include "option/option.h"
#include "pong/pong.h"
#include "tetris/tetris.h"
#include "text/text.h"

enum GameState {
    TITLE_SCREEN = 0,
    PLAY_SCREEN = 1,
    OPTION_SCREEN = 2,
    CONTROL_SCREEN = 3,
    HIGHSCORE_SCREEN = 4,
    GAMEOVER_SCREEN = 5
};

// The shell's variables: one set for the whole run. Times are milliseconds
// of get_ticks(), compared unsigned.
struct GameShell {
    // frame loop
    int state = TITLE_SCREEN;
    bool quit = false;
    SDL_Surface* screen = nullptr;
    Uint32 now = 0;
    Uint32 prevFrame = 0;

    // objects, created by shell_startup and destroyed by shell_shutdown
    Option* opt = nullptr;
    Text* scoreText = nullptr;
    Text* popupText = nullptr;
    Text* messageText = nullptr;
    Text* timerText = nullptr;
    Text* highScoreText = nullptr;
    Bucket* bucket = nullptr;
    Tetrad* tetrad = nullptr;
    Tetrad* nextTetrad = nullptr;
    Paddle* paddle = nullptr;

    Uint32 fallDelay = 0;         // gravity period of the falling piece
};

// Starts SDL; prints the error and exits with status 1 when it cannot.
void start_sdl();
// Creates the objects, opens the display and prepares the first frame.
void shell_startup(GameShell& g);
// One pass of the loop: the current screen's step, the flip, the frame times.
void shell_frame(GameShell& g);
// Releases everything shell_startup made.
void shell_shutdown(GameShell& g);
// Hands the console back to its menu program: changes into dir and replaces
// the process with program. Returns 0 when that program cannot be run.
int hand_over_to_menu(const char* dir, const char* program);

#endif
