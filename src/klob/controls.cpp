// The control screen: the Controls menu and the setting of the five piece
// keys. While a binding waits for its key, ESC and RETURN cancel and any
// other key, the arrows included, becomes the binding: from the keyboard
// or from the pad, whose buttons and stick push keys. The mouse never
// binds: its motion and clicks act at once instead of pushing keys, which
// a binding that began waiting behind them would take.
#include <stdio.h>

#include "klob/screens.h"
#include "media/media.h"

enum {
    CONTROLS_DEFAULTS = 1,
    CONTROLS_BACK = 8
};

static void controls_to_title(GameShell& g)
{
    save_settings(g);
    g.screenTimer = get_ticks();
    g.state = TITLE_SCREEN;
}

static void control_key(GameShell& g, SDLKey sym)
{
    Option* opt = g.opt;
    switch (sym) {
    case SDLK_ESCAPE:
        sfx(g, CHANNEL_INTERFACE, toing);
        if (opt->IsSettingKey())
            opt->CancelSetKey();
        else
            controls_to_title(g);
        break;
    case SDLK_RETURN:
        if (opt->IsSettingKey()) {
            opt->CancelSetKey();
            break;
        }
        sfx(g, CHANNEL_INTERFACE, tick);
        switch (opt->controlsmenu.GetChoice()) {
        case CONTROLS_DEFAULTS:
            opt->DefaultControls();
            break;
        case CONTROLS_BACK:
            controls_to_title(g);
            break;
        default:
            opt->SetKey();
            break;
        }
        break;
    case SDLK_UP:
    case SDLK_DOWN:
        if (opt->IsSettingKey())
            opt->SetKey(sym);
        else if (opt->controlsmenu.MoveCursor(sym == SDLK_UP ? 1 : 2))
            sfx_rotate(g);
        break;
    default:
        if (opt->IsSettingKey())
            opt->SetKey(sym);
        break;
    }
}

// A click is RETURN (a waiting binding is cancelled); motion steps the
// cursor, and does nothing while a binding waits.
static void control_mouse(GameShell& g, const SDL_Event& e)
{
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        control_key(g, SDLK_RETURN);
    } else if (e.type == SDL_MOUSEMOTION && !g.opt->IsSettingKey()) {
        SDLKey step = mouse_step(g, e);
        if (step != SDLK_UNKNOWN)
            control_key(g, step);
    }
}

void control_step(GameShell& g)
{
    printf("CONTROL_SCREEN\n");
    draw_bg(false, g.screen, g.opt);
    g.opt->controlsmenu.Draw(g.screen);

    SDL_Event e;
    while (poll_event(g, e)) {
        input_any_screen(g, e);
        control_mouse(g, e);
        control_axis(g, e);
        menu_button(g, e);
        if (e.type == SDL_QUIT)
            g.quit = true;
        else if (e.type == SDL_KEYDOWN)
            control_key(g, e.key.keysym.sym);
    }
}
