// The settings are saved when the player leaves a screen that changes
// them. A handheld's exit key may kill the game at any moment, with no
// shut-down to save what was chosen.
#include <stdio.h>

#include "klob/screens.h"
#include "session/session.h"

void save_settings(GameShell& g)
{
    // A replay runs a recorded session again: the settings it changes are
    // not the player's. A file that already holds them is left alone, so
    // that a visit that changed nothing costs no write to the card.
    if (session_replaying() || config_file_current(*g.opt))
        return;
    if (!g.opt->WriteConfig())
        printf("Settings could not be saved\n");
}
