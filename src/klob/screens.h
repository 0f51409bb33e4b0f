// What the shell's files share besides GameShell: the screens' steps and
// the helpers more than one screen calls.
#ifndef KLOB_SCREENS_H
#define KLOB_SCREENS_H

#include <SDL.h>
#include <SDL_mixer.h>

#include "klob/shell.h"

// One frame of each screen: draw, then handle the pending events.
void title_step(GameShell& g);        // title.cpp
void play_step(GameShell& g);         // play.cpp
void option_step(GameShell& g);       // options.cpp
void control_step(GameShell& g);      // controls.cpp
void highscore_step(GameShell& g);    // gameend.cpp
void gameover_step(GameShell& g);     // gameend.cpp

// title.cpp
// Fills mainMenu with its seven choices in their idle states.
void build_main_menu(GameShell& g);
// Start a new game or resume the paused one (ESC or "Start Game!").
void start_or_resume(GameShell& g);
// The main menu's lines for "no game in progress": choices 1, 2, 4 and 5.
void main_menu_idle(GameShell& g);
// The well, the ball and the paddles for the next game, and its counters.
void reset_field(GameShell& g);

// saving.cpp
// On the way back to the title screen from the option or control screen:
// writes the settings file unless it already holds the settings, or a
// replay is running. A failed save is reported and play goes on.
void save_settings(GameShell& g);

// hud.cpp
// The clock, popup and message labels at the end of a play tick.
void draw_hud(GameShell& g);
// The score label.
void draw_score(GameShell& g);

// events.cpp
// The next pending event, as the screens read it: every screen polls
// through here. False when the queue is empty.
bool poll_event(GameShell& g, SDL_Event& e);
// Drops the events that the pad's translation has produced and not handed
// on yet, and the state of the key repeat.
void reset_event_stream();

// input.cpp: mouse and joystick turned into key events (see shell.h for
// joydir).
// Pushes a key-down (SDL_KEYDOWN) or key-up (SDL_KEYUP) of sym.
void push_key(GameShell& g, Uint32 type, SDLKey sym);
// Every screen passes every event here first: a joystick button or axis let
// go on any screen ends what it held during play.
void input_any_screen(GameShell& g, const SDL_Event& e);
// Menu screens: mouse motion steps the cursor, a mouse button is RETURN.
void menu_mouse(GameShell& g, const SDL_Event& e);
// A mouse motion added up for the menus: DOWN or UP when it makes a step
// of the cursor (the sum then starts again), else SDLK_UNKNOWN.
SDLKey mouse_step(GameShell& g, const SDL_Event& e);
// Title and option screens: axis 1 gives UP/DOWN, and with horizontal set
// (the option screen) axis 0 gives LEFT/RIGHT; both logged.
void menu_axis(GameShell& g, const SDL_Event& e, bool horizontal);
// Control screen: axis 1 repeats UP/DOWN on every off-centre event.
void control_axis(GameShell& g, const SDL_Event& e);
// Title, option and control screens: buttons 100/101/1 as UP/DOWN/RETURN.
void menu_button(GameShell& g, const SDL_Event& e);
// Music menu: button 6 is ESC, any other RETURN.
void music_menu_button(GameShell& g, const SDL_Event& e);
// Play: mouse motion moves the paddles; joystick axes and buttons.
void play_input(GameShell& g, const SDL_Event& e);
// Play, once per tick before polling: repeats a held joystick button.
void play_joy_repeat(GameShell& g);

// sound.cpp
// Plays an effect on channel when the sound effects are on.
void sfx(GameShell& g, int channel, Mix_Chunk* chunk);
// One of the two swishes at random, on the interface channel.
void sfx_rotate(GameShell& g);
// Replaces the music with file and plays it: once under shuffle, else
// looping; musicStart is set. False (and no music) when it cannot be loaded.
bool music_start(GameShell& g, const char* file);
// After a game: a fresh shuffle pick, or the same track again from the start.
void music_after_game(GameShell& g);
// Once a frame: a shuffled track that has finished is followed by another.
void music_frame(GameShell& g);

#endif
