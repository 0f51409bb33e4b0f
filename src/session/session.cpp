/*
 * Forwards each hook call to the attached table of function pointers, handing the caller's value
 * back unchanged where there is no table or its entry is null. The calls share one pointer, and
 * session_attach keeps the address without copying the table, so a table must outlive its
 * attachment.
 */
#ifndef __EMSCRIPTEN__

#include "session/session.h"

namespace {

const SessionHooks* attached = nullptr;

}  // namespace

void session_attach(const SessionHooks* hooks)
{
    attached = hooks;
}

const SessionHooks* session_attached()
{
    return attached;
}

unsigned session_start(unsigned seed)
{
    return attached && attached->start ? attached->start(seed) : seed;
}

void session_frame_end()
{
    if (attached && attached->frameEnd)
        attached->frameEnd();
}

bool session_answer(bool live)
{
    return attached && attached->answer ? attached->answer(live) : live;
}

bool session_replaying()
{
    return attached && attached->replayed;
}

bool session_replayed_event(SDL_Event& e)
{
    return session_replaying() && attached->replayed(e);
}

bool session_polled(const SDL_Event& e, bool got)
{
    if (got && attached && attached->polled)
        attached->polled(e);
    return got;
}

void session_end()
{
    if (attached && attached->end)
        attached->end();
}

#endif
