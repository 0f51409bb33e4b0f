// Rules: codes, allowed sets, drawing a new rule, the rule-change clock.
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
#include "option/tables.h"

// ---------------------------------------------------------------- tables

// One kind of reaction: its code flag, the reactions, where each reaction's
// allowed flag is shown, and what a new one announces.
struct RuleKind {
    int flag;
    int count;
    int menu;                  // 0 ball+stack menu, 1 ball+tetrad menu
    int line[7];
    const char* label[7];      // padded to 17 characters
    const char* announce[7];
};

// The position in this table is the kind number used by CurrentRule, AllowedSet and NewRule, so
// the order of all of them must change together.
static const RuleKind RULE_KINDS[4] = {
    {RULE_BALLSTACK, 5, 0, {1, 6, 7, 5, 4},
     {"No Reaction      ", "Break Stack      ", "Break a Line     ", "Kill Stack       ",
      "Join Together    "},
     {"Ball ignores stack!", "Ball breaks stack!", "Ball clears line!", "Ball kills stack!",
      "Ball joins stack!"}},
    {RULE_BALLTETRAD, 7, 1, {1, 8, 9, 6, 7, 4, 5},
     {"No Reaction      ", "Push Tetrad      ", "Rotate Tetrad    ", "Break Tetrad     ",
      "Drop Tetrad      ", "Kill Tetrad      ", "Join Together    "},
     {"Ball ignores tetrad!", "Ball moves tetrad!", "Ball rotates tetrad!",
      "Ball breaks tetrad!", "Ball drops tetrad!", "Ball kills tetrad!",
      "Ball joins tetrad!"}},
    {RULE_STACKBALL, 3, 0, {1, 3, 2},
     {"No Reaction      ", "Bounce Ball      ", "Kill Ball        "},
     {"Stack Ignores ball!", "Stack bounces ball!", "Stack kills ball!"}},
    {RULE_TETRADBALL, 3, 1, {1, 3, 2},
     {"No Reaction      ", "Bounce Ball      ", "Kill Ball        "},
     {"Tetrad ignores ball!", "Tetrad bounces ball!", "Tetrad kills ball!"}},
};

// Finds the kind and index a code names; false when it names nothing.
static bool decode_rule(int code, int* kind, int* index)
{
    // Code 1027 is 1024 + 3: kind 0, index 3, "Kill Stack". Code 1031 has index 7, past that
    // kind's 5 reactions, and names nothing.
    int low = code & RULE_INDEX_MASK;
    for (int k = 0; k < 4; k++) {
        if ((code & RULE_KINDS[k].flag) && low < RULE_KINDS[k].count) {
            *kind = k;
            *index = low;
            return true;
        }
    }
    return false;
}

static const char* const FREQUENCY_LINES[8] = {
    "New Rules Every         = 0:15",
    "New Rules Every         = 0:30",
    "New Rules Every         = 0:45",
    "New Rules Every         = 1:00",
    "New Rules Every         = Ball",
    "New Rules Every         = 3 Balls",
    "New Rules Every         = Line",
    "New Rules Every         = 5 Lines",
};

// Milliseconds for frequencies 0 to 3, matching the first four entries of FREQUENCY_LINES.
static const Uint32 FREQUENCY_PERIODS[4] = {15000, 30000, 45000, 60000};

// ---------------------------------------------------------------- rules

int Option::GetRuleBallStack() { return ruleballstack; }
int Option::GetRuleBallTetrad() { return ruleballtetrad; }
int Option::GetRuleStackBall() { return rulestackball; }
int Option::GetRuleTetradBall() { return ruletetradball; }
char* Option::GetRuleText() { return ruletext; }

void Option::SetRuleText(const char* text)
{
    snprintf(ruletext, sizeof(ruletext), "%s", text);
}

// Returns the live field, so that SetStart and NewRule can assign through it. kind must be 0 to 3;
// nothing checks it.
int* Option::CurrentRule(int kind)
{
    int* current[4] = {&ruleballstack, &ruleballtetrad, &rulestackball, &ruletetradball};
    return current[kind];
}

bool* Option::AllowedSet(int kind)
{
    bool* sets[4] = {allowballstack, allowballtetrad, allowstackball, allowtetradball};
    return sets[kind];
}

bool* Option::AllowedFlag(int code)
{
    int kind, index;
    if (!decode_rule(code, &kind, &index))
        return nullptr;
    return &AllowedSet(kind)[index];
}

bool Option::IsAllowed(int code)
{
    bool* flag = AllowedFlag(code);
    return flag && *flag;
}

void Option::SetRuleFlag(int code, bool allowed)
{
    int kind, index;
    if (decode_rule(code, &kind, &index)) {
        *AllowedFlag(code) = allowed;
        const RuleKind& k = RULE_KINDS[kind];
        char line[40];
        snprintf(line, sizeof(line), "%s= %s", k.label[index], allowed ? "ON" : "OFF");
        Menu& menu = k.menu == 0 ? ballstackmenu : balltetradmenu;
        menu.ModChoice(line, k.line[index]);
    }
    // The current rule may just have been denied, so a starting set is chosen again after each
    // change. This also replaces the rule text.
    SetStart();
}

void Option::AllowRule(int code)
{
    SetRuleFlag(code, true);
}

void Option::DenyRule(int code)
{
    SetRuleFlag(code, false);
}

void Option::DefaultRules()
{
    ruleballstack = 1;
    ruleballtetrad = 1;
    rulestackball = 1;
    ruletetradball = 1;
    for (int code : LEVEL_RULE_ORDER) {
        // 1027 is "Kill Stack", the one reaction the defaults leave out.
        if (code == 1027)
            DenyRule(code);
        else
            AllowRule(code);
    }
    // Has to come last: each AllowRule or DenyRule above ends in NewRule, which writes its own
    // text.
    SetRuleText("Default rules");
}

void Option::SetStart()
{
    for (int k = 0; k < 4; k++) {
        const bool* allowed = AllowedSet(k);
        int pick = -1;
        // Takes the lowest allowed reaction from 1 up; "No Reaction" serves only when nothing else
        // is allowed. With 0, 3 and 4 allowed the pick is 3. A kind with nothing allowed keeps its
        // current rule.
        for (int i = 1; i < RULE_KINDS[k].count && pick < 0; i++)
            if (allowed[i])
                pick = i;
        if (pick < 0 && allowed[0])
            pick = 0;
        if (pick >= 0)
            *CurrentRule(k) = pick;
    }
    // Ten draws mix the starting set, so the picks above are only where the mixing begins.
    for (int i = 0; i < 10; i++)
        NewRule();
}

void Option::NewRule()
{
    int kind = rand() % 4;
    // While the ball kills the stack, each draw goes to the ball-against-stack kind, so that
    // reaction is the next to be replaced.
    if (ruleballstack == 3)
        kind = 0;

    int* current = CurrentRule(kind);
    const bool* allowed = AllowedSet(kind);
    int pick = -1;
    // Nine random tries, not a search: an allowed reaction can be missed by chance, and then the
    // rules stay as they are with "Same rules!".
    for (int tries = 0; tries < 9; tries++) {
        int candidate = rand() % RULE_KINDS[kind].count;
        if (candidate != *current && allowed[candidate]) {
            pick = candidate;
            break;
        }
    }
    if (pick < 0) {
        SetRuleText("Same rules!");
        return;
    }

    *current = pick;
    // A new reaction of the stack or the tetrad can cancel the ball's own reaction to it: joining
    // (4 or 6) ends whatever was picked, and a bounce (1) ends any other too. Both fall back to 0
    // without consulting the allowed set, and the text announces only the pick.
    if (kind == 2) {
        if (ruleballstack == 4)
            ruleballstack = 0;
        if (pick == 1)
            ruleballstack = 0;
    } else if (kind == 3) {
        if (ruleballtetrad == 6)
            ruleballtetrad = 0;
        if (pick == 1)
            ruleballtetrad = 0;
    }
    SetRuleText(RULE_KINDS[kind].announce[pick]);
}

void Option::SetRuleFrequency(int value)
{
    // A value outside 0 to 7 is stored but leaves the menu line alone, and RuleFrequencyNow then
    // answers false.
    rulefrequency = value;
    if (value >= 0 && value <= 7)
        rulesmenu.ModChoice(FREQUENCY_LINES[value], 7);
}

int Option::GetRuleFrequency() { return rulefrequency; }

void Option::RuleFrequencyInit()
{
    rulelines = 0;
    ruleballs = 0;
    ruleclock = get_ticks();
}

void Option::RuleFrequencyPause()
{
    // Swaps the start time for the time elapsed. With a start of 1000, a pause at 6000 stores
    // 5000; a resume at 20000 gives a start of 15000, so 5000 ms still count as gone. Pause and
    // resume must alternate, since both do the same subtraction.
    ruleclock = get_ticks() - ruleclock;
}

void Option::RuleFrequencyResume()
{
    ruleclock = get_ticks() - ruleclock;
}

void Option::RuleFrequencyAddBall()
{
    ruleballs++;
}

void Option::RuleFrequencyAddLines(int n)
{
    rulelines += n;
}

// A true answer also uses up the event, by moving the clock on or clearing the counter, so a
// second call at once normally says false.
bool Option::RuleFrequencyNow()
{
    switch (rulefrequency) {
    case 0:
    case 1:
    case 2:
    case 3: {
        Uint32 period = FREQUENCY_PERIODS[rulefrequency];
        // The unsigned difference stays right when the tick counter wraps. The start moves by one
        // period, not to the present, so late checks do not add up: from 0 with 15000, a check at
        // 15200 sets 15000, and the next change is due just after 30000.
        if (Uint32(get_ticks() - ruleclock) > period) {
            ruleclock += period;
            return true;
        }
        return false;
    }
    case 4:
        if (ruleballs > 0) {
            ruleballs = 0;
            return true;
        }
        return false;
    case 5:
        if (ruleballs >= 3) {
            ruleballs = 0;
            return true;
        }
        return false;
    case 6:
        if (rulelines > 0) {
            rulelines = 0;
            return true;
        }
        return false;
    case 7:
        // The counter is cleared, not reduced by 5: 4 lines followed by 4 more trigger one change
        // and the 3 extra are dropped.
        if (rulelines >= 5) {
            rulelines = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}
