#include "klob/klob.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "media/media.h"

void start_sdl()
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        printf("Unable to init SDL: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
}

void shell_startup(GameShell& g)
{
    g.opt = new Option();
    g.scoreText = new Text();
    g.popupText = new Text();
    g.messageText = new Text();
    g.timerText = new Text();
    g.highScoreText = new Text();
    g.bucket = new Bucket();
    g.tetrad = new Tetrad();
    g.nextTetrad = new Tetrad();
    g.paddle = new Paddle();
    atexit(SDL_Quit);

    srand((unsigned)time(nullptr));

    g.opt->ReadConfig();
    g.fallDelay = g.opt->GetSpeedTetrad();

    printf("Starting Video\n");
    g.screen = init_video(g.opt->GetVideoBpp(), (int)g.opt->GetVideoFlags());
    SDL_EnableKeyRepeat(200, 20);
    SDL_ShowCursor(0);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_WM_SetCaption("KLOB!", nullptr);

    g.tetrad->Init(rand() % 7);
    g.fallDelay = g.opt->GetSpeedTetrad();
    g.nextTetrad->Init(rand() % 7);
    g.bucket->Init(g.opt->GetJunk());
    g.paddle->Init(g.opt->GetPadSizeX(), g.opt->GetPadSizeY());

    g.timerText->Init(32, 40, "--:--.--");
    g.messageText->Init(8, 8, "Welcome to KLOB!");
    g.popupText->Init(144, 176, "GO!!");
    g.scoreText->Init(232, 40, "--------");
    g.highScoreText->Init(100, 12, g.opt->GetHighScoreText(0));

    g.now = get_ticks();
    printf("Starting Loop\n");
    fflush(stdout);

    SDL_Event event;
    while (SDL_PollEvent(&event))
        ;
}

// Screens not built yet: they only drain the queue and honour SDL_QUIT;
// the title screen also quits on q.
static void idle_step(GameShell& g)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            g.quit = true;
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q &&
                 g.state == TITLE_SCREEN)
            g.quit = true;
    }
}

void shell_frame(GameShell& g)
{
    switch (g.state) {
    case TITLE_SCREEN:
    case PLAY_SCREEN:
    case OPTION_SCREEN:
    case CONTROL_SCREEN:
    case HIGHSCORE_SCREEN:
    case GAMEOVER_SCREEN:
    default:
        idle_step(g);
        break;
    }
    SDL_Flip(g.screen);
    g.prevFrame = g.now;
    g.now = get_ticks();
}

void shell_shutdown(GameShell& g)
{
    if (!g.opt->WriteConfig())
        printf("Settings could not be saved\n");

    delete g.tetrad;
    delete g.nextTetrad;
    delete g.bucket;
    delete g.paddle;
    delete g.opt;
    delete g.scoreText;
    delete g.popupText;
    delete g.messageText;
    delete g.timerText;
    delete g.highScoreText;
    g.tetrad = g.nextTetrad = nullptr;
    g.bucket = nullptr;
    g.paddle = nullptr;
    g.opt = nullptr;
    g.scoreText = g.popupText = g.messageText = g.timerText = g.highScoreText = nullptr;
    fflush(stdout);
}

int hand_over_to_menu(const char* dir, const char* program)
{
    fflush(stdout);
    if (chdir(dir) == 0)
        execl(program, program, (char*)nullptr);
    return 0;
}
