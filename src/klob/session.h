// Where a run meets its recording: the shell calls these hooks, and a run
// that records (record.cpp) or replays (player.cpp) takes or gives what
// passes through them. A run that does neither (the tests, the browser)
// passes everything through unchanged.
#ifndef KLOB_SESSION_H
#define KLOB_SESSION_H

#include <SDL.h>

struct GameShell;

#ifdef __EMSCRIPTEN__

// The browser build does not record.
inline unsigned session_start(unsigned seed) { return seed; }
inline void session_frame_end(GameShell&) {}
inline bool session_answer(bool live) { return live; }
inline bool session_replaying() { return false; }
inline bool session_replayed_event(SDL_Event&) { return false; }
inline bool session_polled(const SDL_Event&, bool got) { return got; }
inline void session_end(GameShell&) {}

#else

// At start-up, where rand() is seeded: the seed to use. A recording starts
// here (with the settings file as it is now); a replay gives its own.
unsigned session_start(unsigned seed);
// At the end of every frame.
void session_frame_end(GameShell& g);
// An answer from outside the game that a frame acts on (such as whether a
// track is still playing): live as it is, or as recorded.
bool session_answer(bool live);
// True while a replay feeds the events.
bool session_replaying();
// The next event of the frame from the recording; false when the frame has
// no more.
bool session_replayed_event(SDL_Event& e);
// A poll of the live queue: got is its result, e the event when true.
// Returns got.
bool session_polled(const SDL_Event& e, bool got);
// After the loop has ended: the recording gets the digest of the final
// state and is closed.
void session_end(GameShell& g);

#endif

#endif
