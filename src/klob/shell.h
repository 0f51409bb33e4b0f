// The shell's state: the variables of the whole run, which every screen
// shares, and the two helpers of the play tick and the input translation
// that the rest of the game may use too.
#ifndef KLOB_SHELL_H
#define KLOB_SHELL_H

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

// Lengths of a timed game.
enum {
    TIME_LIMIT_2 = 120000,
    TIME_LIMIT_5 = 300000,
    TIME_LIMIT_10 = 600000
};

// The shell's variables: one set for the whole run, shared by every screen.
// Times are milliseconds of get_ticks(), compared unsigned.
struct GameShell {
    // frame loop
    int state = TITLE_SCREEN;
    bool quit = false;
    SDL_Surface* screen = nullptr;
    Uint32 now = 0;               // start of the current frame
    Uint32 prevFrame = 0;         // start of the previous frame

    // objects, created by shell_startup and destroyed by shell_shutdown
    Option* opt = nullptr;
    Bucket* bucket = nullptr;
    Tetrad* tetrad = nullptr;      // the falling piece
    Tetrad* nextTetrad = nullptr;  // the preview piece
    Paddle* paddle = nullptr;
    Ball* ball = nullptr;
    Menu* mainMenu = nullptr;
    Menu* nameMenu = nullptr;
    Text* scoreText = nullptr;
    Text* popupText = nullptr;
    Text* messageText = nullptr;
    Text* timerText = nullptr;
    Text* highScoreText = nullptr;
    SDL_Joystick* joystick = nullptr;

    // screen state and flags
    bool marathonMode = true;     // the shell's own mode, never saved
    bool inGame = false;          // started and not ended; true while paused
    bool nameEntry = false;
    int holidayStep = 0;          // progress of the title screen's hidden sequence
    int shownTable = 0;           // high-score table on show
    int scoreTable = 0;           // table of the game that ended

    // clocks
    Uint32 screenTimer = 0;       // last activity on the title and high-score screens
    Uint32 messageShownAt = 0;    // 0: never
    Uint32 popupShownAt = 0;      // 0: never
    Uint32 lastDrop = 0;          // last gravity step
    Uint32 fallDelay = 0;         // gravity period
    Uint32 gameStart = 0;         // moved forward by pauses
    Uint32 deadline = 0;          // end of a timed game
    Uint32 pausedElapsed = 0;
    Uint32 pausedRemaining = 0;
    Uint32 timeLimit = TIME_LIMIT_5;
    unsigned int musicStart = 0;  // when the current track started from its beginning

    // input translation
    SDL_Event fakeKey;            // the one record every synthetic key is pushed from
    int mouseAccum = 0;
    int joyPrevX = 0;
    int joyPrevY = 0;
    Sint16 padDx = 0;
    Sint16 padDy = 0;
    Uint32 joyPressAt = 0;
    Uint32 joyReleaseAt = 0;
    bool joyRepeating = false;

    // play
    Sint32 score = 0;
    int lines = 0;
    int linesSinceSpeedUp = 0;
    int ballsLost = 0;
    int wellRestarts = 0;
    int keySteps = 0;
    bool pieceLanded = false;
    bool wasBreaking = false;

    // text buffers
    char timeLine[32] = "";
    char textLine[20] = "";
    char playerName[SCORE_NAME_LEN + 1] = "_";

    GameShell() { SDL_memset(&fakeKey, 0, sizeof(fakeKey)); }
};

// One gravity step of the falling piece and what follows a landing. True
// exactly when a timed game's well overflowed and was started over.
bool drop_piece(Tetrad* tetrad, Tetrad* next, Bucket* bucket, unsigned& lastDrop,
                bool& landedFlag, bool& marathonMode, Option* opt, int& state);

// A joystick axis value as a direction: -1, 0 or 1 (beyond +-10000).
int joydir(int value);

#endif
