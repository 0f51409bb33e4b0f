// The X server under SDL 2's x11 driver, reached through the libX11 that
// SDL 2 has loaded (so nothing links against it). display is the Xlib
// connection SDL 2 gives for its window.
#ifndef KLOB_PLATFORM_X11_H
#define KLOB_PLATFORM_X11_H

// Whether a window manager that answers full-screen requests (one that
// follows the EWMH, as SDL 2 asks) runs on the server: SDL 2 leaves full
// screen to it. False also where libX11 is not loaded.
bool x11_window_manager(void* display);

// Moves and resizes window to the rectangle given, in root coordinates.
bool x11_place(void* display, unsigned long window, int x, int y, int w, int h);

#endif
