// The option screen: the graphics group (the Graphics/Sound menu with the
// Music menu over it) and the rules group (the Rules menu with a reaction
// menu over it). Which option menu is active decides what is shown.
#include <stdio.h>

#include "klob/screens.h"
#include "media/media.h"

enum { MUSIC_FADE_MS = 100 };

// What a menu does with ESC and RETURN; the cursor keys are common.
typedef void (*MenuKeys)(GameShell& g, SDLKey sym);

// Every way out of the option screen, from either group, leads here.
static void back_to_title(GameShell& g)
{
    save_settings(g);
    g.screenTimer = get_ticks();
    g.state = TITLE_SCREEN;
}

// One event for menu m: mouse and joystick become keys, then UP and DOWN
// move the cursor and ESC and RETURN go to the menu's own handler.
static void menu_event(GameShell& g, Menu& m, const SDL_Event& e, MenuKeys keys, bool musicMenu)
{
    input_any_screen(g, e);
    menu_mouse(g, e);
    menu_axis(g, e, true);
    if (musicMenu)
        music_menu_button(g, e);
    else
        menu_button(g, e);

    if (e.type == SDL_QUIT) {
        g.quit = true;
        return;
    }
    if (e.type != SDL_KEYDOWN)
        return;
    SDLKey sym = e.key.keysym.sym;
    if (sym == SDLK_UP || sym == SDLK_DOWN) {
        if (m.MoveCursor(sym == SDLK_UP ? 1 : 2))
            sfx_rotate(g);
    } else if (sym == SDLK_ESCAPE || sym == SDLK_RETURN) {
        keys(g, sym);
    }
}

// Every pending event goes to the one menu that was active when the frame
// began.
static void menu_poll(GameShell& g, Menu& m, MenuKeys keys, bool musicMenu)
{
    SDL_Event e;
    while (poll_event(g, e))
        menu_event(g, m, e, keys, musicMenu);
}

// ------------------------------------------------------------ graphics group

static void graphics_choice(GameShell& g)
{
    Option* opt = g.opt;
    switch (opt->graphicsmenu.GetChoice()) {
    case 1:
        opt->SetVideoFlags(opt->GetVideoFlags() ^ SDL_FULLSCREEN);
        g.screen = init_video(opt->GetVideoBpp(), (int)opt->GetVideoFlags());
        SDL_ShowCursor(0);
        break;
    case 2:
        opt->SetVideoBpp(opt->GetVideoBpp() > 24 ? 16 : opt->GetVideoBpp() + 8);
        g.screen = init_video(opt->GetVideoBpp(), (int)opt->GetVideoFlags());
        break;
    case 3:
        opt->SetAudioBuffers(opt->GetAudioBuffers() > 2048 ? 512 : opt->GetAudioBuffers() * 2);
        init_audio(opt, false, g.musicStart);
        break;
    case 4:
        opt->SetAudioFreq(opt->GetAudioFreq() != 22050 ? 22050 : 44100);
        init_audio(opt, false, g.musicStart);
        break;
    case 5:
        opt->SetSoundFx(!opt->GetSoundFx());
        break;
    case 6:
        opt->graphicsmenu.SetActive(false);
        opt->musicmenu.SetActive(true);
        break;
    case 7:
        back_to_title(g);
        break;
    default:
        break;
    }
}

static void graphics_keys(GameShell& g, SDLKey sym)
{
    if (sym == SDLK_ESCAPE) {
        sfx(g, CHANNEL_INTERFACE, toing);
        back_to_title(g);
    } else {
        // The tick comes after the choice, so that switching the effects
        // off is silent and switching them on is heard.
        graphics_choice(g);
        sfx(g, CHANNEL_INTERFACE, tick);
    }
}

// Choice n is music selection n - 1. Picking the music that is already
// chosen leaves the track playing.
static void music_keys(GameShell& g, SDLKey sym)
{
    Option* opt = g.opt;
    sfx(g, CHANNEL_INTERFACE, tick);
    if (sym == SDLK_ESCAPE) {
        opt->SetStart();
    } else {
        int selection = opt->musicmenu.GetChoice() - 1;
        if (opt->GetMusic() != selection) {
            opt->SetMusic(selection);
            Mix_FadeOutMusic(MUSIC_FADE_MS);
            const char* file = opt->GetMusicFile();
            if (!music_start(g, file) && file && *file)
                printf("Loading music file %s failed.\n", file);
        }
    }
    opt->musicmenu.SetActive(false);
    opt->graphicsmenu.SetActive(true);
}

// --------------------------------------------------------------- rules group

static void rules_to_title(GameShell& g)
{
    g.opt->rulesmenu.SetActive(false);
    g.opt->graphicsmenu.SetActive(true);
    back_to_title(g);
}

static void new_paddles(GameShell& g)
{
    g.paddle->Init(g.opt->GetPadSizeX(), g.opt->GetPadSizeY());
}

static void rules_choice(GameShell& g)
{
    Option* opt = g.opt;
    int v;
    switch (opt->rulesmenu.GetChoice()) {
    case 1:
        opt->SetLevel();
        g.fallDelay = (Uint32)opt->GetSpeedTetrad();
        g.ball->Init(opt->GetSpeedBall());
        new_paddles(g);
        g.bucket->Init(opt->GetJunk());
        break;
    case 2:
        v = opt->GetPadPlacement();
        opt->SetPadPlacement(v == 0 ? 1 : v == 1 ? 2 : 0);
        new_paddles(g);
        break;
    case 3:
        v = opt->GetPadSize();
        opt->SetPadSize(v >= 0 && v <= 4 ? v + 1 : 0);
        new_paddles(g);
        break;
    case 4:
        opt->SetTetSpeedUp(!opt->GetTetSpeedUp());
        break;
    case 5:
        opt->SetBallSpeedsUp(!opt->GetBallSpeedsUp());
        break;
    case 6:
        opt->SetRandomRule(!opt->GetRandomRule());
        break;
    case 7:
        v = opt->GetRuleFrequency();
        opt->SetRuleFrequency(v >= 1 && v <= 6 ? v + 1 : v == 7 ? 0 : 1);
        break;
    case 8:
        // The fall delay keeps its value until the next level change.
        opt->SetSpeed();
        break;
    case 9:
        opt->SetJunk();
        g.bucket->Init(opt->GetJunk());
        break;
    case 10:
        opt->rulesmenu.SetActive(false);
        opt->balltetradmenu.SetActive(true);
        break;
    case 11:
        opt->rulesmenu.SetActive(false);
        opt->ballstackmenu.SetActive(true);
        break;
    case 12:
        g.mainMenu->SetActive(true);
        rules_to_title(g);
        break;
    default:
        break;
    }
}

static void rules_keys(GameShell& g, SDLKey sym)
{
    if (sym == SDLK_ESCAPE) {
        sfx(g, CHANNEL_INTERFACE, toing);
        rules_to_title(g);
    } else {
        sfx(g, CHANNEL_INTERFACE, tick);
        rules_choice(g);
    }
}

// The rule codes behind each reaction line; a second code of 0 means the
// line has one. The line after the last reaction leads back.
struct ReactionLine {
    int code;
    int pair;
};

static const ReactionLine BALLSTACK_LINES[] = {
    {RULE_BALLSTACK | 0, RULE_STACKBALL | 0},   // No Reaction
    {RULE_STACKBALL | 2, 0},                    // Kill Ball
    {RULE_STACKBALL | 1, 0},                    // Bounce Ball
    {RULE_BALLSTACK | 4, 0},                    // Join Together
    {RULE_BALLSTACK | 3, 0},                    // Kill Stack
    {RULE_BALLSTACK | 1, 0},                    // Break Stack
    {RULE_BALLSTACK | 2, 0},                    // Break a Line
};

static const ReactionLine BALLTETRAD_LINES[] = {
    {RULE_BALLTETRAD | 0, RULE_TETRADBALL | 0}, // No Reaction
    {RULE_TETRADBALL | 2, 0},                   // Kill Ball
    {RULE_TETRADBALL | 1, 0},                   // Bounce Ball
    {RULE_BALLTETRAD | 5, 0},                   // Kill Tetrad
    {RULE_BALLTETRAD | 6, 0},                   // Join Together
    {RULE_BALLTETRAD | 3, 0},                   // Break Tetrad
    {RULE_BALLTETRAD | 4, 0},                   // Drop Tetrad
    {RULE_BALLTETRAD | 1, 0},                   // Push Tetrad
    {RULE_BALLTETRAD | 2, 0},                   // Rotate Tetrad
};

enum {
    BALLSTACK_REACTIONS = sizeof(BALLSTACK_LINES) / sizeof(BALLSTACK_LINES[0]),
    BALLTETRAD_REACTIONS = sizeof(BALLTETRAD_LINES) / sizeof(BALLTETRAD_LINES[0])
};

// A pair is switched as one: denied if either code is allowed, else both
// allowed.
static void toggle_reaction(Option* opt, const ReactionLine& line)
{
    bool allowed = opt->IsAllowed(line.code) || (line.pair && opt->IsAllowed(line.pair));
    if (allowed) {
        opt->DenyRule(line.code);
        if (line.pair)
            opt->DenyRule(line.pair);
    } else {
        opt->AllowRule(line.code);
        if (line.pair)
            opt->AllowRule(line.pair);
    }
}

static void reaction_keys(GameShell& g, Menu& m, const ReactionLine* lines, int count, SDLKey sym)
{
    sfx(g, CHANNEL_INTERFACE, tick);
    int choice = m.GetChoice();
    if (sym == SDLK_ESCAPE || choice == count + 1) {
        // The current rules are drawn again from the allowed ones.
        g.opt->SetStart();
        m.SetActive(false);
        g.opt->rulesmenu.SetActive(true);
    } else if (choice >= 1 && choice <= count) {
        toggle_reaction(g.opt, lines[choice - 1]);
    }
}

static void ballstack_keys(GameShell& g, SDLKey sym)
{
    reaction_keys(g, g.opt->ballstackmenu, BALLSTACK_LINES, BALLSTACK_REACTIONS, sym);
}

static void balltetrad_keys(GameShell& g, SDLKey sym)
{
    reaction_keys(g, g.opt->balltetradmenu, BALLTETRAD_LINES, BALLTETRAD_REACTIONS, sym);
}

// ------------------------------------------------------------------- screen

void option_step(GameShell& g)
{
    Option* opt = g.opt;
    printf("OPTION_SCREEN\n");
    draw_bg(false, g.screen, opt);

    if (opt->graphicsmenu.IsActive() || opt->musicmenu.IsActive()) {
        opt->graphicsmenu.Draw(g.screen);
        if (opt->musicmenu.IsActive()) {
            opt->musicmenu.Draw(g.screen);
            menu_poll(g, opt->musicmenu, music_keys, true);
        } else {
            // One event a frame on this menu.
            SDL_Event e;
            if (poll_event(g, e))
                menu_event(g, opt->graphicsmenu, e, graphics_keys, false);
        }
        return;
    }

    opt->rulesmenu.Draw(g.screen);
    if (opt->ballstackmenu.IsActive()) {
        opt->ballstackmenu.Draw(g.screen);
        menu_poll(g, opt->ballstackmenu, ballstack_keys, false);
    } else if (opt->balltetradmenu.IsActive()) {
        opt->balltetradmenu.Draw(g.screen);
        menu_poll(g, opt->balltetradmenu, balltetrad_keys, false);
    } else {
        menu_poll(g, opt->rulesmenu, rules_keys, false);
    }
}
