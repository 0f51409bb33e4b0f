// Mouse and joystick input turned into the key events the screens read,
// and the paddles driven from them during play.
#include <stdio.h>

#include "klob/screens.h"

// Pad, stick and mouse events take two paths through this code. For the menus they become key
// events pushed onto SDL's queue, which a screen later reads like real key presses. During play
// the mouse moves the paddle directly and the stick and direction buttons set its speed, while
// piece buttons still push keys. The state between events lives in GameShell: the last stick
// directions, the mouse travel so far, and fakeKey, the last key pushed, which play_joy_repeat
// sends again.
enum {
    MOUSE_STEP = 40,        // vertical mouse motion per menu cursor step
    JOY_DEADZONE = 10000,
    JOY_PAD_STEP = 5,       // paddle pixels per frame from the stick
    JOY_REPEAT_DELAY = 200,
    JOY_REPEAT_RATE = 20,
    JOY_LAST_PIECE_BUTTON = 6
};

// Button numbers of the console's joystick driver.
enum {
    JOY_UP = 100,
    JOY_DOWN = 101,
    JOY_LEFT = 102,
    JOY_RIGHT = 103,
    JOY_UP_LEFT = 104,
    JOY_UP_RIGHT = 105,
    JOY_DOWN_LEFT = 106,
    JOY_DOWN_RIGHT = 107
};

// Reduces an axis value to -1, 0 or 1. The limits themselves still count as centred: 10000 gives
// 0, 10001 gives 1.
int joydir(int value)
{
    if (value > JOY_DEADZONE)
        return 1;
    if (value < -JOY_DEADZONE)
        return -1;
    return 0;
}

// SDL copies the event into its queue, so fakeKey can be reused at once. It also keeps the key
// afterwards for play_joy_repeat, so each call here changes what a held button repeats.
void push_key(GameShell& g, Uint32 type, SDLKey sym)
{
    g.fakeKey.type = type;
    g.fakeKey.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    g.fakeKey.key.keysym.sym = sym;
    SDL_PushEvent(&g.fakeKey);
}

void input_any_screen(GameShell& g, const SDL_Event& e)
{
    if (e.type == SDL_JOYBUTTONUP) {
        int b = e.jbutton.button;
        if (b == JOY_LEFT || b == JOY_RIGHT)
            g.padDx = 0;
        else if (b == JOY_UP || b == JOY_DOWN)
            g.padDy = 0;
        else if (b >= JOY_UP_LEFT && b <= JOY_DOWN_RIGHT)
            g.padDx = g.padDy = 0;
        // The release of any button, a direction included, ends the key repeat: play_joy_repeat
        // needs a press later than joyReleaseAt.
        g.keySteps = 0;
        g.pieceLanded = false;
        g.joyReleaseAt = g.now;
        g.joyRepeating = false;
    } else if (e.type == SDL_JOYAXISMOTION && g.state != PLAY_SCREEN &&
               joydir(e.jaxis.value) == 0) {
        // A centred stick stops the paddle here on the other screens; during play, play_input does
        // it by storing a speed of 0.
        if (e.jaxis.axis == 0)
            g.padDx = 0;
        else if (e.jaxis.axis == 1)
            g.padDy = 0;
    }
}

// Gives at most one step per event and drops the excess: motions of 30 and 15 add up to 45, which
// returns SDLK_DOWN and starts again from 0.
SDLKey mouse_step(GameShell& g, const SDL_Event& e)
{
    g.mouseAccum += (Sint16)e.motion.yrel;
    if (g.mouseAccum > MOUSE_STEP) {
        g.mouseAccum = 0;
        return SDLK_DOWN;
    }
    if (g.mouseAccum < -MOUSE_STEP) {
        g.mouseAccum = 0;
        return SDLK_UP;
    }
    return SDLK_UNKNOWN;
}

void menu_mouse(GameShell& g, const SDL_Event& e)
{
    if (e.type == SDL_MOUSEMOTION) {
        SDLKey step = mouse_step(g, e);
        if (step != SDLK_UNKNOWN)
            push_key(g, SDL_KEYDOWN, step);
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        push_key(g, SDL_KEYDOWN, SDLK_RETURN);
    }
}

// One axis of a menu screen: a change of direction lets go of the old
// key and presses the new one.
static void menu_axis_dir(GameShell& g, int value, int& prev, const char* name,
                          SDLKey less, const char* lessName, SDLKey more, const char* moreName)
{
    int dir = joydir(value);
    printf("joy %s motion: %d, was: %d\n ", name, dir, prev);
    // The old key must go up before the new one goes down. A stick thrown from -1 to 1 in one
    // event pushes key up for less, then key down for more; a return to centre pushes only the key
    // up.
    if (dir != prev && prev != 0) {
        printf("\tfakeevent: key up\n");
        push_key(g, SDL_KEYUP, prev == -1 ? less : more);
    }
    if (dir != prev) {
        if (dir == -1) {
            printf("\tfakeevent: key down: %s\n", lessName);
            push_key(g, SDL_KEYDOWN, less);
        } else if (dir == 1) {
            printf("\tfakeevent: key down: %s\n", moreName);
            push_key(g, SDL_KEYDOWN, more);
        }
    }
    prev = dir;
}

void menu_axis(GameShell& g, const SDL_Event& e, bool horizontal)
{
    if (e.type != SDL_JOYAXISMOTION)
        return;
    if (e.jaxis.axis == 1)
        menu_axis_dir(g, e.jaxis.value, g.joyPrevY, "Y", SDLK_UP, "SDLK_UP", SDLK_DOWN, "SDLK_DOWN");
    else if (e.jaxis.axis == 0 && horizontal)
        menu_axis_dir(g, e.jaxis.value, g.joyPrevX, "X", SDLK_LEFT, "SDLK_LEFT", SDLK_RIGHT,
                      "SDLK_RIGHT");
}

void control_axis(GameShell& g, const SDL_Event& e)
{
    if (e.type != SDL_JOYAXISMOTION || e.jaxis.axis != 1)
        return;
    int dir = joydir(e.jaxis.value);
    if (dir != g.joyPrevY && g.joyPrevY != 0)
        push_key(g, SDL_KEYUP, g.joyPrevY == -1 ? SDLK_UP : SDLK_DOWN);
    g.joyPrevY = dir;
    // Unlike menu_axis, this pushes a key down for every event outside the dead zone, even when
    // the direction has not changed.
    if (dir == -1)
        push_key(g, SDL_KEYDOWN, SDLK_UP);
    else if (dir == 1)
        push_key(g, SDL_KEYDOWN, SDLK_DOWN);
}

void menu_button(GameShell& g, const SDL_Event& e)
{
    if (e.type != SDL_JOYBUTTONDOWN)
        return;
    switch (e.jbutton.button) {
    case JOY_UP: push_key(g, SDL_KEYDOWN, SDLK_UP); break;
    case JOY_DOWN: push_key(g, SDL_KEYDOWN, SDLK_DOWN); break;
    case 1: push_key(g, SDL_KEYDOWN, SDLK_RETURN); break;
    default: break;
    }
}

void music_menu_button(GameShell& g, const SDL_Event& e)
{
    if (e.type != SDL_JOYBUTTONDOWN)
        return;
    push_key(g, SDL_KEYDOWN, e.jbutton.button == 6 ? SDLK_ESCAPE : SDLK_RETURN);
}

// Piece buttons 0..6: the key binding each pushes, -1 for ESC.
static const int PIECE_BUTTON_BINDING[JOY_LAST_PIECE_BUTTON + 1] = {0, 2, 1, 3, 4, 3, -1};

// Pad directions of buttons 100..107: x and y signs.
static const int PAD_BUTTON_DIR[8][2] = {
    {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

static void play_button(GameShell& g, int b)
{
    if (b >= 0 && b <= JOY_LAST_PIECE_BUTTON) {
        int binding = PIECE_BUTTON_BINDING[b];
        push_key(g, SDL_KEYDOWN, binding < 0 ? SDLK_ESCAPE : (SDLKey)g.opt->GetKey(binding));
        g.joyPressAt = g.now;
    } else if (b >= JOY_UP && b <= JOY_DOWN_RIGHT) {
        // Only the axes the button names are set, so up leaves a sideways speed alone. Button 106
        // picks entry 6, {-1, 1}, giving padDx -5 and padDy 5.
        const int* d = PAD_BUTTON_DIR[b - JOY_UP];
        if (d[0] != 0)
            g.padDx = (Sint16)(d[0] * JOY_PAD_STEP);
        if (d[1] != 0)
            g.padDy = (Sint16)(d[1] * JOY_PAD_STEP);
    }
}

void play_input(GameShell& g, const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        g.paddle->MouseMoved(e.motion.xrel, e.motion.yrel);
        break;
    case SDL_JOYAXISMOTION: {
        int speed = joydir(e.jaxis.value) * JOY_PAD_STEP;
        printf("JOYMOTION: axis: %d, motion: %d\n", e.jaxis.axis, speed);
        if (e.jaxis.axis == 0)
            g.padDx = (Sint16)speed;
        else if (e.jaxis.axis == 1)
            g.padDy = (Sint16)speed;
        break;
    }
    case SDL_JOYBUTTONDOWN:
        play_button(g, e.jbutton.button);
        break;
    default:
        break;
    }
}

void play_joy_repeat(GameShell& g)
{
    // A press counts as held only while it is newer than the last release; equal times mean it is
    // already over.
    if (g.joyPressAt <= g.joyReleaseAt)
        return;
    if (g.joyRepeating) {
        if (g.joyPressAt + JOY_REPEAT_RATE < g.now)
            SDL_PushEvent(&g.fakeKey);
    } else if (g.joyPressAt + JOY_REPEAT_DELAY < g.now) {
        // A button pressed at 1000 first repeats on a call where now is past 1200.
        SDL_PushEvent(&g.fakeKey);
        g.joyRepeating = true;
    }
}
