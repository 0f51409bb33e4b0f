/*
 * Routes the shell's hooks to the replay player when there is one, or else to the recorder; with
 * neither in use, values pass through unchanged.
 */
#ifndef __EMSCRIPTEN__

#include "klob/session.h"

#include "klob/player.h"
#include "klob/record.h"

// A replay returns before Start is reached, so playing a recording back does not begin a new one.
unsigned session_start(unsigned seed)
{
    if (Player* p = replay_player())
        return p->Rec().seed;
    session_recorder().Start(seed);
    return seed;
}

void session_frame_end(GameShell& g)
{
    if (Player* p = replay_player())
        p->FrameEnd(g);
    else if (session_recorder().Armed())
        session_recorder().FrameEnd(g);
}

bool session_answer(bool live)
{
    if (Player* p = replay_player())
        return p->Answer(live);
    if (session_recorder().Armed())
        session_recorder().Answer(live);
    return live;
}

bool session_replaying()
{
    return replay_player() != nullptr;
}

bool session_replayed_event(SDL_Event& e)
{
    Player* p = replay_player();
    return p && p->Event(e);
}

bool session_polled(const SDL_Event& e, bool got)
{
    // Empty polls are left out, since e holds no event then.
    if (got && session_recorder().Armed())
        session_recorder().Event(e);
    return got;
}

void session_end(GameShell& g)
{
    if (session_recorder().Armed())
        session_recorder().End(g);
}

#endif
