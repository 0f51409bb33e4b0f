// The difficulty levels: what each of the four sets, and Custom.
#include "option/option.h"

#include "option/tables.h"

// The rule codes in the order levels apply them.
const int LEVEL_RULE_ORDER[18] = {
    1024, 4096, 4098, 4097, 1028, 1027, 1025, 1026, 2048,
    8192, 8194, 8193, 2054, 2051, 2053, 2052, 2049, 2050,
};

// A row holds the arguments SetLevel hands to the setters, plus the rules to deny. The rule codes
// all carry a kind flag and so are nonzero, which lets 0 end the list.
struct Level {
    const char* line;
    int padplacement;
    int padsize;
    bool tetspeedup;
    bool ballspeedsup;
    bool randomrule;
    int rulefrequency;
    int speed;
    int junk;
    // Easy fills nine slots and ends in the tenth, so a longer list needs a larger array: the scan
    // in SetLevel stops only at the 0.
    int denied[10];            // ends at 0
};

static const Level LEVELS[4] = {
    {"Difficulty Level        = Easy", 1, 2, false, false, false, 2, 0, 0,
     {1024, 4096, 1028, 1027, 2048, 8192, 2054, 2051, 2052, 0}},
    {"Difficulty Level        = Normal", 0, 1, true, false, true, 1, 1, 2, {1027, 0}},
    {"Difficulty Level        = Hard", 0, 1, true, true, true, 0, 2, 4, {0}},
    {"Difficulty Level        = Insane", 0, 0, true, true, true, 4, 2, 6, {1026, 0}},
};
static const char CUSTOM_LINE[] = "Difficulty Level        = Custom";

void Option::SetLevel(int value)
{
    // Stored before the range check: a value outside 0 to 4 is kept but changes no setting, and
    // the lines below end up disabled.
    level = value;
    if (value >= 0 && value <= 3) {
        const Level& l = LEVELS[value];
        SetPadPlacement(l.padplacement);
        SetPadSize(l.padsize);
        SetTetSpeedUp(l.tetspeedup);
        SetBallSpeedsUp(l.ballspeedsup);
        SetRandomRule(l.randomrule);
        SetRuleFrequency(l.rulefrequency);
        SetSpeed(l.speed);
        SetJunk(l.junk);
        // Each code is either denied or allowed, so no permission carries over from the previous
        // level. On Normal, 1027 is denied and the other 17 are allowed.
        for (int code : LEVEL_RULE_ORDER) {
            bool denied = false;
            for (int i = 0; l.denied[i]; i++)
                denied = denied || l.denied[i] == code;
            if (denied)
                DenyRule(code);
            else
                AllowRule(code);
        }
        rulesmenu.ModChoice(l.line, 1);
    } else if (value == 4) {
        // The display and the audio device stay as they are open: the
        // graphics menu keeps showing what they are.
        DefaultPlaySettings();
        DefaultRules();
        rulesmenu.ModChoice(CUSTOM_LINE, 1);
    }

    int state = value == 4 ? MENU_NORMAL : MENU_DISABLED;
    for (int line = 2; line <= 9; line++)
        rulesmenu.SetState(line, state);
    for (int line = 1; line <= 7; line++)
        ballstackmenu.SetState(line, state);
    ballstackmenu.MoveCursor(2);
    for (int line = 1; line <= 9; line++)
        balltetradmenu.SetState(line, state);
    balltetradmenu.MoveCursor(2);
}

void Option::SetLevel()
{
    // Steps 0, 1, 2, 3, 4 and then back to 0.
    SetLevel(level > 3 ? 0 : level + 1);
}
