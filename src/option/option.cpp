// The settings object's construction: its tables of high scores with their
// default names, the configuration file's path, the option menus with all
// their lines, and the settings, rules and keys it starts with.
#include "option/option.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "option/tables.h"

// Brings a settings object to a usable state before any configuration is read. The constructor
// zeroes the plain fields, fills the score tables, builds the path and adds the menu lines, and
// only then calls the setters. That order matters, because the setters store a value and also
// rewrite a menu line by its number. The "?" texts are placeholders for those rewrites. The
// destructor releases the path, the one block the constructor itself allocates.
static const char CONFIG_DIR[] = "./";
static const char CONFIG_NAME[] = "klob-config";

// In rank order, the same ten for each mode. A name may have at most five characters, since a row
// holds SCORE_NAME_LEN plus the terminator.
static const char* const DEFAULT_NAMES[SCORE_PLACES] = {
    "KLOB", "BALL", "STACK", "PONG", "BLOCK", "PIECE", "LINE", "WELL", "DROP", "SPIN",
};

// The zeros here are only a starting point; the calls at the end of the body set most of the real
// values. settingkey, for one, becomes -1 in DefaultControls, and until then IsSettingKey would
// report true.
Option::Option()
    : configfile{nullptr},
      ruleballstack{0}, ruleballtetrad{0}, rulestackball{0}, ruletetradball{0},
      level{0}, padplacement{0}, padsize{0}, music{0}, currentmusic{0},
      rulefrequency{0}, speed{0}, junk{0}, ruleclock{0}, videoflags{0},
      videobpp{0}, audiobuffers{0}, audiofreq{0}, rulelines{0}, ruleballs{0},
      ballspeedsup{false}, tetspeedup{false}, randomrule{false}, marathon{false},
      soundfx{false}, settingkey{0}
{
    // These members are true arrays, so sizeof covers the whole table, both dimensions included.
    // Zero bytes also leave each name and text an empty string.
    memset(highscores, 0, sizeof(highscores));
    memset(highscorenames, 0, sizeof(highscorenames));
    memset(allowballstack, 0, sizeof(allowballstack));
    memset(allowballtetrad, 0, sizeof(allowballtetrad));
    memset(allowstackball, 0, sizeof(allowstackball));
    memset(allowtetradball, 0, sizeof(allowtetradball));
    memset(ruletext, 0, sizeof(ruletext));
    memset(musicfile, 0, sizeof(musicfile));
    memset(highscoretext, 0, sizeof(highscoretext));
    memset(keys, 0, sizeof(keys));

    for (int m = 0; m < SCORE_MODES; m++) {
        for (int p = 0; p < SCORE_PLACES; p++) {
            // InsertScore takes only a score strictly above an entry. Marathon therefore needs
            // more than 0 to enter a fresh table, while the timed modes also accept negative
            // scores down to -9999998.
            highscores[m][p] = m == SCORE_MARATHON ? 0 : -9999999;
            snprintf(highscorenames[m][p], sizeof(highscorenames[m][p]), "%s", DEFAULT_NAMES[p]);
        }
    }
    // This is what GetHighScoreText returns for an invalid mode until a valid one has been
    // formatted.
    snprintf(highscoretext, sizeof(highscoretext), "  High Scores");

    // Room for the directory, a slash, the name and the terminator: 2 + 1 + 11 + 1 = 15 bytes. The
    // directory already ends in a slash, so the path reads ".//klob-config", which names the same
    // file as a single slash would.
    size_t len = strlen(CONFIG_DIR) + 1 + strlen(CONFIG_NAME) + 1;
    configfile = (char*)malloc(len);
    // If the allocation fails, configfile stays null and construction goes on, so users of the
    // path must allow for null.
    if (configfile)
        snprintf(configfile, len, "%s/%s", CONFIG_DIR, CONFIG_NAME);

    graphicsmenu.SetPos(56, 64);
    graphicsmenu.AddChoice("Full Screen       = ?", MENU_NORMAL);
    graphicsmenu.AddChoice("Color Depth       = ?", MENU_NORMAL);
    graphicsmenu.AddChoice("Audio Buffers     = ?", MENU_NORMAL);
    graphicsmenu.AddChoice("Audio Frequency   = ?", MENU_NORMAL);
    graphicsmenu.AddChoice("Sound Effects     = ?", MENU_NORMAL);
    graphicsmenu.AddChoice("Background Music...", MENU_NORMAL);
    graphicsmenu.AddChoice("Back to Main Menu", MENU_NORMAL);

    rulesmenu.SetPos(24, 24);
    rulesmenu.AddChoice("Difficulty Level        = ??????", MENU_NORMAL);
    rulesmenu.AddChoice("Pong Paddle Placement   = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Pong Paddle Size        = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Tetris Pieces Speed Up  = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Pong Ball Speeds Up     = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Begin with Random Rules = ?", MENU_NORMAL);
    rulesmenu.AddChoice("New Rules Every         = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Speed                   = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Begin with Stack Junk   = ?", MENU_NORMAL);
    rulesmenu.AddChoice("Allowed Ball+Tetrad Reactions...  ", MENU_NORMAL);
    rulesmenu.AddChoice("Allowed Ball+Stack  Reactions...  ", MENU_NORMAL);
    rulesmenu.AddChoice("Back to Main Menu", MENU_NORMAL);

    ballstackmenu.SetPos(72, 48);
    ballstackmenu.AddChoice("No Reaction      = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Kill Ball        = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Bounce Ball      = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Join Together    = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Kill Stack       = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Break Stack      = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Break a Line     = ?", MENU_NORMAL);
    ballstackmenu.AddChoice("Back to Rules Menu", MENU_NORMAL);

    balltetradmenu.SetPos(72, 32);
    balltetradmenu.AddChoice("No Reaction      = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Kill Ball        = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Bounce Ball      = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Kill Tetrad      = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Join Together    = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Break Tetrad     = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Drop Tetrad      = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Push Tetrad      = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Rotate Tetrad    = ?", MENU_NORMAL);
    balltetradmenu.AddChoice("Back to Rules Menu", MENU_NORMAL);

    musicmenu.SetPos(40, 16);
    musicmenu.AddChoice("None", MENU_NORMAL);
    musicmenu.AddChoice("Shuffle", MENU_NORMAL);
    for (int t = 0; t < MUSIC_TRACKS; t++)
        musicmenu.AddChoice(TRACKS[t].title, MENU_NORMAL);

    // Binding b belongs on line b + 2, because the reset line comes first. UpdateKeys and SetKey
    // both rely on this offset.
    controlsmenu.SetPos(32, 56);
    controlsmenu.AddChoice("Reset to Defaults              ", MENU_NORMAL);
    controlsmenu.AddChoice("Tetrad Move Left  = ?", MENU_NORMAL);
    controlsmenu.AddChoice("Tetrad Move Right = ?", MENU_NORMAL);
    controlsmenu.AddChoice("Tetrad Move Down  = ?", MENU_NORMAL);
    controlsmenu.AddChoice("Tetrad Rotate CW  = ?", MENU_NORMAL);
    controlsmenu.AddChoice("Tetrad Rotate CCW = ?", MENU_NORMAL);
    controlsmenu.AddChoice("Paddle Movement   = Mouse", MENU_DISABLED);
    controlsmenu.AddChoice("Back to Main Menu", MENU_NORMAL);
    controlsmenu.SetActive(true);

    // Later calls win where they overlap: SetLevel(1) sets junk to 2, then DefaultSettings puts it
    // to 0, while level stays 1.
    SetMusic(MUSIC_SHUFFLE);
    SetSoundFx(true);
    SetLevel(1);
    DefaultRules();
    DefaultSettings();
    DefaultControls();
    SetStart();
}

Option::~Option()
{
    // Freeing null does nothing, so a failed allocation needs no test. Copying is deleted in the
    // class, so no second object can free the same path.
    free(configfile);
}
