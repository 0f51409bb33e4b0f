// Tables that more than one of the settings' files reads.
#ifndef KLOB_OPTION_TABLES_H
#define KLOB_OPTION_TABLES_H

#include "option/option.h"

// The rule codes in the order levels apply them.
extern const int LEVEL_RULE_ORDER[18];

struct Track {
    const char* title;
    const char* file;
};

extern const Track TRACKS[MUSIC_TRACKS];

#endif
