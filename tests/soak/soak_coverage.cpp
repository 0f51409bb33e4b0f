/*
 * Collects the names of the situations a run has reached, one frame at a time, in a set, and
 * compares them with a wanted list. Names are matched by their exact text, so one spelled
 * differently where it is recorded and where it is wanted would be reported as missing for the
 * whole run.
 */
#include "soak_coverage.h"

#include "klob/klob.h"

namespace {

const char* const SCREENS[] = {"title", "play", "options", "controls", "high scores", "game over"};

// Everything a long enough run gets to.
const char* const WANTED[] = {"title",         "play",          "options",         "controls",
                              "high scores",   "game over",     "graphics menu",   "music menu",
                              "rules menu",    "ball+stack menu", "ball+tetrad menu",
                              "key setting",   "name entry",    "marathon game",   "timed game",
                              "marathon over", "time up"};

}  // namespace

void Coverage::Note(GameShell& g)
{
    // The state is used as an index without a check, so it must be a valid screen before this
    // call, and the table must keep the order of the screen constants.
    seen.insert(SCREENS[g.state]);
    Option& o = *g.opt;
    if (g.state == OPTION_SCREEN) {
        if (o.graphicsmenu.IsActive())
            seen.insert("graphics menu");
        if (o.musicmenu.IsActive())
            seen.insert("music menu");
        if (o.rulesmenu.IsActive())
            seen.insert("rules menu");
        if (o.ballstackmenu.IsActive())
            seen.insert("ball+stack menu");
        if (o.balltetradmenu.IsActive())
            seen.insert("ball+tetrad menu");
    }
    if (g.state == CONTROL_SCREEN && o.IsSettingKey())
        seen.insert("key setting");
    if (g.state == HIGHSCORE_SCREEN && g.nameEntry)
        seen.insert("name entry");
    if (g.state == PLAY_SCREEN)
        seen.insert(g.marathonMode ? "marathon game" : "timed game");
    if (g.state == GAMEOVER_SCREEN)
        seen.insert(g.marathonMode ? "marathon over" : "time up");
    // This name is not in the wanted list, so Seen can show it but Missing does not ask for it.
    if (g.holidayStep == 4)
        seen.insert("holiday art");
}

std::string Coverage::Missing()
{
    std::string out;
    for (const char* want : WANTED)
        if (!seen.count(want))
            out += std::string(out.empty() ? "" : ", ") + want;
    return out;
}

std::string Coverage::Seen()
{
    std::string out;
    for (const std::string& s : seen)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}
