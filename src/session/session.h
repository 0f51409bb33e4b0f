// Where a run meets its recording: the shell calls these hooks, and the
// recording or the replay attached to them takes or gives what passes
// through. The hooks know neither the shell nor the recordings: a recorder
// or a player attaches what it does at each of them, and reads the shell
// it was given when the run was wired. A run with nothing attached (the
// tests, the browser) passes everything through unchanged.
#ifndef KLOB_SESSION_H
#define KLOB_SESSION_H

#include <SDL.h>

#ifdef __EMSCRIPTEN__

// The browser build does not record.
inline unsigned session_start(unsigned seed) { return seed; }
inline void session_frame_end() {}
inline bool session_answer(bool live) { return live; }
inline bool session_replaying() { return false; }
inline bool session_replayed_event(SDL_Event&) { return false; }
inline bool session_polled(const SDL_Event&, bool got) { return got; }
inline void session_end() {}

#else

// What a recording or a replay does at the hooks. A hook whose entry is
// null passes through.
struct SessionHooks {
    // The seed to use, given the one start-up chose.
    unsigned (*start)(unsigned seed);
    // A replay's events: the frame's next one, false when it has no more.
    // Where it is set, the live queue is not read.
    bool (*replayed)(SDL_Event& e);
    // An event read from the live queue.
    void (*polled)(const SDL_Event& e);
    // The answer to use, given the live one.
    bool (*answer)(bool live);
    void (*frameEnd)();
    void (*end)();
};

// Attaches hooks to the run in place of those attached before; null
// attaches none.
void session_attach(const SessionHooks* hooks);
// The hooks attached, or null.
const SessionHooks* session_attached();

// At start-up, where rand() is seeded: the seed to use. A recording starts
// here (with the settings file as it is now); a replay gives its own.
unsigned session_start(unsigned seed);
// At the end of every frame.
void session_frame_end();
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
void session_end();

#endif

#endif
