// The one place the screens take their events from.
#include "klob/screens.h"

bool poll_event(GameShell&, SDL_Event& e)
{
    return SDL_PollEvent(&e) != 0;
}
