// What the player reads around the well during play: the clock, the score
// popups, the messages and the score.
#include <stdio.h>

#include "core/ticks.h"
#include "klob/screens.h"

enum {
    POPUP_MS = 1500,
    MESSAGE_MS = 4000
};

// Shown while fewer than ms have passed since it was set; 0 is never.
static bool showing(Uint32 now, Uint32 shownAt, Uint32 ms)
{
    return shownAt != 0 && now - shownAt < ms;
}

void draw_hud(GameShell& g)
{
    // time played in marathon, time left in a timed game
    Uint32 t = get_ticks();
    if (g.marathonMode)
        t = t - g.gameStart;
    else
        t = g.deadline > t ? g.deadline - t : 0;
    snprintf(g.timeLine, sizeof(g.timeLine), "%02u:%02u.%02u", t / 60000, t / 1000 % 60,
             t / 10 % 100);
    g.timerText->SetText(g.timeLine);
    g.timerText->Draw(g.screen);

    if (showing(g.now, g.popupShownAt, POPUP_MS))
        g.popupText->Draw(g.screen);
    if (showing(g.now, g.messageShownAt, MESSAGE_MS))
        g.messageText->Draw(g.screen);
}

void draw_score(GameShell& g)
{
    snprintf(g.textLine, sizeof(g.textLine), "%08li", (long)g.score);
    g.scoreText->SetText(g.textLine);
    g.scoreText->Draw(g.screen);
}
