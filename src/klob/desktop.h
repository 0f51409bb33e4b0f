// What a desktop machine gets beyond the handheld: sdl12-compat's window
// and pad settings, and a frame loop that does not burn a core.
#ifndef KLOB_DESKTOP_H
#define KLOB_DESKTOP_H

struct GameShell;

// Before SDL starts: the settings a desktop run asks sdl12-compat for,
// each only where the user has not set it.
void desktop_setup();
// After each flip: waits out the rest of the display's frame on a desktop.
void desktop_pace(GameShell& g);

#endif
