// Start-up, the frame loop's dispatch and shut-down.
#include "klob/klob.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "klob/screens.h"
#include "media/media.h"
#include "platform/desktop.h"
#include "platform/pacing.h"
#include "session/session.h"

enum {
    STALE_SAVE_SECONDS = 60,
    MUSIC_FADE_OUT_MS = 1000
};

static void sdl_failed(const char* reason)
{
    printf("Unable to init SDL: %s\n", reason);
    fflush(stdout);
    exit(1);
}

// A run whose display does not answer, or that has none, ends here: SDL
// would otherwise carry on with a driver that shows nothing.
static void video_failed(const char* driver)
{
    char reason[400];
    video_unreached(reason, sizeof(reason), driver, getenv("DISPLAY"), getenv("WAYLAND_DISPLAY"));
    SDL_Quit();
    sdl_failed(reason);
}

void start_sdl()
{
    int need = video_need(getenv("SDL_VIDEODRIVER"), getenv("DISPLAY"), getenv("WAYLAND_DISPLAY"));
    char driver[32] = "";
    if (!desktop_setup(driver, sizeof(driver)))
        video_failed(driver);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        sdl_failed(SDL_GetError());
    // The display may have gone between the look desktop_setup took and now
    // (an X server resets when that look, its last client, disconnects).
    if (need != VIDEO_ASKED && !video_wait(need, VIDEO_WAIT_MS, VIDEO_RETRY_MS, driver, sizeof(driver)))
        video_failed(driver);
}

static void build_name_menu(GameShell& g)
{
    g.nameMenu->SetPos(96, 96);
    g.nameMenu->AddChoice("  HIGH SCORE!", MENU_NORMAL);
    g.nameMenu->AddChoice("Enter your name", MENU_NORMAL);
    g.nameMenu->AddChoice("     _", MENU_MARKED);
    g.nameMenu->SetActive(true);
    g.nameMenu->SetChoice(3);
}

void shell_startup(GameShell& g)
{
    g.timeLine[0] = '\0';
    g.textLine[0] = '\0';
    strcpy(g.playerName, "_");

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
    g.ball = new Ball();
    atexit(SDL_Quit);

    if (SDL_NumJoysticks() != 0) {
        printf("grabbing %s...\n", SDL_JoystickName(0));
        SDL_JoystickEventState(SDL_ENABLE);
        g.joystick = SDL_JoystickOpen(0);
    }

    srand(session_start((unsigned)time(nullptr)));

    // Saves cut short by an earlier run's end leave their new file beside
    // klob-config; one older than a minute belongs to no save still going.
    remove_stale_saves(g.opt->configfile, time(nullptr), STALE_SAVE_SECONDS);
    g.opt->ReadConfig();
    g.fallDelay = g.opt->GetSpeedTetrad();

    printf("Starting Video\n");
    g.screen = init_video(g.opt->GetVideoBpp(), (int)g.opt->GetVideoFlags());
    load_graphics();

    SDL_EnableKeyRepeat(200, 20);
    SDL_ShowCursor(0);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_WM_SetCaption("KLOB!", nullptr);
    if (icon)
        SDL_WM_SetIcon(icon, nullptr);

    printf("Starting Audio\n");
    fflush(stdout);
    init_audio(g.opt, true, g.musicStart);

    printf("Setting Menus\n");
    g.mainMenu = new Menu();
    build_main_menu(g);
    g.nameMenu = new Menu();
    build_name_menu(g);

    g.tetrad->Init(rand() % 7);
    g.fallDelay = g.opt->GetSpeedTetrad();
    g.nextTetrad->Init(rand() % 7);

    g.bucket->Init(g.opt->GetJunk());
    g.ball->Init(g.opt->GetSpeedBall());
    g.paddle->Init(g.opt->GetPadSizeX(), g.opt->GetPadSizeY());

    g.timerText->Init(32, 40, "--:--.--");
    g.messageText->Init(8, 8, "Welcome to KLOB!");
    g.popupText->Init(144, 176, "GO!!");
    g.scoreText->Init(232, 40, "--------");
    g.highScoreText->Init(100, 12, g.opt->GetHighScoreText(0));

    g.mainMenu->SetActive(true);
    g.opt->graphicsmenu.SetActive(true);

    g.now = get_ticks();
    g.screenTimer = get_ticks();
    printf("Starting Loop\n");
    fflush(stdout);

    // Input given before the game was ready is dropped, but not a request
    // to quit (a window close, SIGTERM): the loop then ends after its first
    // frame, with the normal shut-down.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT)
            g.quit = true;
    g.joyPrevX = g.joyPrevY = 0;
}

void screen_step(GameShell& g)
{
    music_frame(g);
    switch (g.state) {
    case TITLE_SCREEN: title_step(g); break;
    case PLAY_SCREEN: play_step(g); break;
    case OPTION_SCREEN: option_step(g); break;
    case CONTROL_SCREEN: control_step(g); break;
    case HIGHSCORE_SCREEN: highscore_step(g); break;
    case GAMEOVER_SCREEN: gameover_step(g); break;
    default: g.state = TITLE_SCREEN; break;
    }
}

void shell_frame(GameShell& g)
{
    screen_step(g);
    SDL_Flip(g.screen);
    desktop_pace();
    shell_frame_end(g);
}

void shell_frame_end(GameShell& g)
{
    g.prevFrame = g.now;
    g.now = get_ticks();
    session_frame_end();
}

void shell_shutdown(GameShell& g)
{
    // Saved first, so that nothing is lost should the rest be cut short.
    if (!g.opt->WriteConfig())
        printf("Settings could not be saved\n");

    // The window goes at once; it would otherwise stand still while the
    // music fades out.
    desktop_hide_window();
    if (Mix_PlayingMusic())
        fade_out_music(MUSIC_FADE_OUT_MS);

    if (g.joystick)
        SDL_JoystickClose(g.joystick);
    g.joystick = nullptr;

    // The effects go with the device, so nothing is left pointing at
    // freed chunks.
    Mix_HaltChannel(-1);
    close_audio();

    delete g.tetrad;
    delete g.nextTetrad;
    delete g.bucket;
    delete g.ball;
    delete g.paddle;
    delete g.opt;
    delete g.scoreText;
    delete g.popupText;
    delete g.messageText;
    delete g.timerText;
    delete g.highScoreText;
    delete g.nameMenu;
    delete g.mainMenu;
    g.tetrad = g.nextTetrad = nullptr;
    g.bucket = nullptr;
    g.ball = nullptr;
    g.paddle = nullptr;
    g.opt = nullptr;
    g.scoreText = g.popupText = g.messageText = g.timerText = g.highScoreText = nullptr;
    g.nameMenu = g.mainMenu = nullptr;
    fflush(stdout);
}

int hand_over_to_menu(const char* dir, const char* program)
{
    fflush(stdout);
    if (chdir(dir) == 0)
        execl(program, program, (char*)nullptr);
    return 0;
}
