// Tables and helpers that more than one of the settings' files uses.
#ifndef KLOB_OPTION_TABLES_H
#define KLOB_OPTION_TABLES_H

// WriteConfig's new file is the file it replaces with this suffix, whose X's
// mkstemp turns into six letters or digits.
#define SAVE_SUFFIX ".XXXXXX"

// The file WriteConfig replaces: the configuration file at path itself, or
// what it links to, so that a link to a file elsewhere keeps working. Owned
// by the caller; null when out of memory.
char* config_write_target(const char* path);

// The rule codes in the order levels apply them.
extern const int LEVEL_RULE_ORDER[18];

struct Track {
    const char* title;
    const char* file;
};

// MUSIC_TRACKS of them, in the music menu's order.
extern const Track TRACKS[];

#endif
