// High-score tables and key bindings.
#include "option/option.h"

#include <fcntl.h>
#include <initializer_list>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ticks.h"

// ---------------------------------------------------------------- tables

static const char* const KEY_LABELS[KEY_BINDINGS] = {
    "Tetrad Move Left  = ",
    "Tetrad Move Right = ",
    "Tetrad Move Down  = ",
    "Tetrad Rotate CW  = ",
    "Tetrad Rotate CCW = ",
};

// Same order as KEY_LABELS; the index is the binding number GetKey takes.
static const int DEFAULT_KEYS[KEY_BINDINGS] = {
    SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE,
};

// Indexed by the SCORE_ mode values, so the order must follow that enum.
static const char* const MODE_HEADINGS[SCORE_MODES] = {
    " Marathon Mode\n", " 2 Minute Mode\n", " 5 Minute Mode\n", "10 Minute  Mode\n",
};

// ---------------------------------------------------------------- high scores

bool Option::InsertScore(long score, const char* name, int mode)
{
    if (mode < 0 || mode >= SCORE_MODES)
        return false;
    // Clamped first, because a long can be wider than the int the table stores and a plain cast
    // could turn a huge score into a small one.
    int value = score > INT_MAX ? INT_MAX : score < INT_MIN ? INT_MIN : (int)score;
    if (!name)
        name = "";
    for (int p = 0; p < SCORE_PLACES; p++) {
        // Strictly less, so a tie ranks below the earlier entry: a new 500 against 900, 500, 300
        // lands third.
        if (highscores[mode][p] < value) {
            // Moves rows down from the bottom up, so each is copied before it is overwritten; the
            // last place drops out.
            for (int q = SCORE_PLACES - 1; q > p; q--) {
                highscores[mode][q] = highscores[mode][q - 1];
                memcpy(highscorenames[mode][q], highscorenames[mode][q - 1], SCORE_NAME_LEN + 1);
            }
            highscores[mode][p] = value;
            // Longer names are cut to five characters: "PLAYER" is stored as "PLAYE".
            snprintf(highscorenames[mode][p], SCORE_NAME_LEN + 1, "%.5s", name);
            return true;
        }
    }
    return false;
}

int Option::GetHighScore(int mode, int place)
{
    // The 0 for a bad index can also be a real score, so callers can't tell the two apart.
    if (mode < 0 || mode >= SCORE_MODES || place < 0 || place >= SCORE_PLACES)
        return 0;
    return highscores[mode][place];
}

char* Option::GetHighScoreText(int mode)
{
    // An invalid mode leaves the previous text in place and returns it.
    if (mode < 0 || mode >= SCORE_MODES)
        return highscoretext;
    int n = snprintf(highscoretext, sizeof(highscoretext), "  High Scores\n%s\n", MODE_HEADINGS[mode]);
    // snprintf returns the length it wanted, which may exceed the space, so n is checked before it
    // serves as an offset. Ten rows of at most 19 characters after a 31-character heading come to
    // 221, within the 256 bytes.
    for (int p = 0; p < SCORE_PLACES && n >= 0 && (size_t)n < sizeof(highscoretext); p++)
        n += snprintf(highscoretext + n, sizeof(highscoretext) - n, "%08li  %s\n",
                      (long)highscores[mode][p], highscorenames[mode][p]);
    return highscoretext;
}

// ---------------------------------------------------------------- key bindings

int Option::GetKey(int binding)
{
    if (binding < 0 || binding >= KEY_BINDINGS)
        return 0;
    return keys[binding];
}

void Option::DefaultControls()
{
    for (int b = 0; b < KEY_BINDINGS; b++)
        keys[b] = DEFAULT_KEYS[b];
    settingkey = -1;
    UpdateKeys();
}

void Option::SetKey()
{
    // Starts waiting for a key; SetKey(key) or CancelSetKey ends it.
    settingkey = controlsmenu.GetChoice();
    controlsmenu.SetState(settingkey, MENU_MARKED);
}

bool Option::SetKey(SDLKey key)
{
    // Only lines 2 to 6 carry a binding; anything else binds nothing.
    int b = settingkey - 2;
    if (b < 0 || b >= KEY_BINDINGS) {
        CancelSetKey();
        return false;
    }
    // If another action already uses the key, it takes this action's old one, so distinct bindings
    // stay distinct. Giving Right to "move left" moves Left to "move right". This must run before
    // keys[b] is overwritten.
    for (int i = 0; i < KEY_BINDINGS; i++)
        if (i != b && keys[i] == (int)key)
            keys[i] = keys[b];
    keys[b] = key;
    // settingkey still names the marked line here, so it is cleared only afterwards.
    controlsmenu.SetState(settingkey, MENU_NORMAL);
    settingkey = -1;
    UpdateKeys();
    return true;
}

void Option::CancelSetKey()
{
    controlsmenu.SetState(settingkey, MENU_NORMAL);
    UpdateKeys();
    settingkey = -1;
}

bool Option::IsSettingKey()
{
    return settingkey != -1;
}

void Option::UpdateKeys()
{
    for (int b = 0; b < KEY_BINDINGS; b++) {
        // Only codes inside the key enumeration are handed to SDL; SDL names
        // every other code "unknown key" itself.
        const char* keyname = keys[b] >= 0 && keys[b] < SDLK_LAST
                                  ? SDL_GetKeyName((SDLKey)keys[b]) : "unknown key";
        // The labels take 20 characters, leaving 19 for the key name; a longer one is cut.
        char line[40];
        snprintf(line, sizeof(line), "%s%s", KEY_LABELS[b], keyname ? keyname : "");
        controlsmenu.ModChoice(line, b + 2);
    }
}
