// The 320x240 screen on a bigger one, as the SDL 2 below sdl12-compat
// shows it.
#ifndef KLOB_PLATFORM_FIT_H
#define KLOB_PLATFORM_FIT_H

// After each video mode: the picture is scaled by a whole factor only (the
// largest that fits), centred on black. On an X server without a window
// manager, which leaves SDL 2's request for full screen unanswered, a full
// screen window is made to cover the screen, and a window is centred.
// Does nothing without SDL 2 (the original SDL 1.2, a browser).
void fit_screen();

#endif
