#include "klob/desktop.h"

#include "klob/klob.h"

void desktop_setup()
{
}

void desktop_pace(GameShell&)
{
}
