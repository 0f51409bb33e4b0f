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
    g.bucket = new Bucket();
    g.tetrad = new Tetrad();
    g.nextTetrad = new Tetrad();
    atexit(SDL_Quit);

    srand((unsigned)time(nullptr));

    printf("Starting Video\n");
    g.screen = init_video(16, SDL_FULLSCREEN);
    SDL_WM_SetCaption("KLOB!", nullptr);

    g.tetrad->Init(rand() % 7);
    g.nextTetrad->Init(rand() % 7);
    g.bucket->Init(0);

    g.now = get_ticks();
    printf("Starting Loop\n");
    fflush(stdout);

    SDL_Event event;
    while (SDL_PollEvent(&event))
        ;
}

// Screens not built yet: they only drain the queue and honour SDL_QUIT.
static void idle_step(GameShell& g)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT)
            g.quit = true;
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
    delete g.tetrad;
    delete g.nextTetrad;
    delete g.bucket;
    g.tetrad = g.nextTetrad = nullptr;
    g.bucket = nullptr;
    fflush(stdout);
}

int hand_over_to_menu(const char* dir, const char* program)
{
    fflush(stdout);
    if (chdir(dir) == 0)
        execl(program, program, (char*)nullptr);
    return 0;
}
