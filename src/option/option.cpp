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

static const char CONFIG_DIR[] = "./";
static const char CONFIG_NAME[] = "klob-config";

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

// The rule codes in the order levels apply them.
static const int LEVEL_RULE_ORDER[18] = {
    1024, 4096, 4098, 4097, 1028, 1027, 1025, 1026, 2048,
    8192, 8194, 8193, 2054, 2051, 2053, 2052, 2049, 2050,
};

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

static const char* const PLACEMENT_LINES[3] = {
    "Pong Paddle Placement   = All",
    "Pong Paddle Placement   = Sides",
    "Pong Paddle Placement   = Top&Bot",
};

static const char* const SIZE_LINES[6] = {
    "Pong Paddle Size        = Small",
    "Pong Paddle Size        = Normal",
    "Pong Paddle Size        = Big",
    "Pong Paddle Size        = 1/5",
    "Pong Paddle Size        = 1/3",
    "Pong Paddle Size        = 1/2",
};

static const char* const SPEED_LINES[3] = {
    "Speed                   = Slow",
    "Speed                   = Normal",
    "Speed                   = Fast",
};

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

static const Uint32 FREQUENCY_PERIODS[4] = {15000, 30000, 45000, 60000};

static const char* const KEY_LABELS[KEY_BINDINGS] = {
    "Tetrad Move Left  = ",
    "Tetrad Move Right = ",
    "Tetrad Move Down  = ",
    "Tetrad Rotate CW  = ",
    "Tetrad Rotate CCW = ",
};

static const int DEFAULT_KEYS[KEY_BINDINGS] = {
    SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE,
};

static const char* const DEFAULT_NAMES[SCORE_PLACES] = {
    "KLOB", "BALL", "STACK", "PONG", "BLOCK", "PIECE", "LINE", "WELL", "DROP", "SPIN",
};

static const char* const MODE_HEADINGS[SCORE_MODES] = {
    " Marathon Mode\n", " 2 Minute Mode\n", " 5 Minute Mode\n", "10 Minute  Mode\n",
};

struct Track {
    const char* title;
    const char* file;
};

static const Track TRACKS[MUSIC_TRACKS] = {
    {"Klob Theme", "media/klob-theme.ogg"},
    {"Bouncing Ball", "media/bouncing-ball.ogg"},
    {"Stack Attack", "media/stack-attack.ogg"},
    {"Midnight Well", "media/midnight-well.ogg"},
    {"Paddle Shuffle", "media/paddle-shuffle.ogg"},
    {"Rule Change Rag", "media/rule-change-rag.ogg"},
    {"Crystal Rows", "media/crystal-rows.ogg"},
    {"Deep Drop", "media/deep-drop.ogg"},
    {"Neon Tetrads", "media/neon-tetrads.ogg"},
    {"Slow Descent", "media/slow-descent.ogg"},
    {"Last Line Standing", "media/last-line-standing.ogg"},
};

// Configuration keys of the rule flags, in file order; the "none" keys
// carry the second code of their pair.
struct RuleKey {
    const char* key;
    int code;
    int pair;                  // 0 when there is none
};

static const RuleKey RULE_KEYS[16] = {
    {"ballstacknone", 1024, 4096},
    {"stackkillsball", 4098, 0},
    {"stackbouncesball", 4097, 0},
    {"balljoinsstack", 1028, 0},
    {"ballkillsstack", 1027, 0},
    {"ballbreaksstack", 1025, 0},
    {"balllinebreakstack", 1026, 0},
    {"balltetradnone", 2048, 8192},
    {"tetradkillsball", 8194, 0},
    {"tetradbouncesball", 8193, 0},
    {"balljoinstetrad", 2054, 0},
    {"ballbreakstetrad", 2051, 0},
    {"ballkillstetrad", 2053, 0},
    {"balldropstetrad", 2052, 0},
    {"ballmovestetrad", 2049, 0},
    {"ballrotatestetrad", 2050, 0},
};

static const char* const KEY_NAMES[KEY_BINDINGS] = {
    "keytetleft", "keytetright", "keytetdown", "keytetcw", "keytetccw",
};

static const char* const SCORE_KEYS[SCORE_MODES] = {
    "scoremarathon", "score2min", "score5min", "score10min",
};

// ---------------------------------------------------------------- lifecycle

Option::Option()
    : configfile(nullptr),
      ruleballstack(0), ruleballtetrad(0), rulestackball(0), ruletetradball(0),
      level(0), padplacement(0), padsize(0), music(0), currentmusic(0),
      rulefrequency(0), speed(0), junk(0), ruleclock(0), videoflags(0),
      videobpp(0), audiobuffers(0), audiofreq(0), rulelines(0), ruleballs(0),
      ballspeedsup(false), tetspeedup(false), randomrule(false), marathon(false),
      soundfx(false), settingkey(0)
{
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
            highscores[m][p] = m == SCORE_MARATHON ? 0 : -9999999;
            snprintf(highscorenames[m][p], sizeof(highscorenames[m][p]), "%s", DEFAULT_NAMES[p]);
        }
    }
    snprintf(highscoretext, sizeof(highscoretext), "  High Scores");

    size_t len = strlen(CONFIG_DIR) + 1 + strlen(CONFIG_NAME) + 1;
    configfile = (char*)malloc(len);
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
    free(configfile);
}

// ---------------------------------------------------------------- settings

int Option::GetLevel() { return level; }
int Option::GetSpeed() { return speed; }
int Option::GetJunk() { return junk; }
int Option::GetPadPlacement() { return padplacement; }
int Option::GetPadSize() { return padsize; }
bool Option::GetTetSpeedUp() { return tetspeedup; }
bool Option::GetBallSpeedsUp() { return ballspeedsup; }
bool Option::GetRandomRule() { return randomrule; }
bool Option::GetMarathon() { return marathon; }
bool Option::GetSoundFx() { return soundfx; }
unsigned int Option::GetVideoFlags() { return videoflags; }
int Option::GetVideoBpp() { return videobpp; }
int Option::GetAudioBuffers() { return audiobuffers; }
int Option::GetAudioFreq() { return audiofreq; }

int Option::GetSpeedTetrad()
{
    if (speed == 0)
        return 1500;
    if (speed == 1)
        return 1000;
    return 500;
}

float Option::GetSpeedBall()
{
    if (speed == 0)
        return 48.0f;
    if (speed == 1)
        return 64.0f;
    return 96.0f;
}

int Option::GetPadSizeX()
{
    if (padplacement == 1)
        return 5;
    switch (padsize) {
    case 0: return 2;
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 2;
    }
}

int Option::GetPadSizeY()
{
    if (padplacement == 2)
        return 10;
    switch (padsize) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 2;
    case 4: return 3;
    default: return 2;
    }
}

void Option::SetSpeed(int value)
{
    speed = value;
    if (value >= 0 && value <= 2)
        rulesmenu.ModChoice(SPEED_LINES[value], 8);
}

void Option::SetSpeed()
{
    SetSpeed(speed > 1 ? 0 : speed + 1);
}

void Option::SetJunk(int value)
{
    junk = value;
    const char* line = "Begin with Stack Junk   = 6 Lines";
    if (value == 0)
        line = "Begin with Stack Junk   = None";
    else if (value == 2)
        line = "Begin with Stack Junk   = 2 Lines";
    else if (value == 4)
        line = "Begin with Stack Junk   = 4 Lines";
    rulesmenu.ModChoice(line, 9);
}

void Option::SetJunk()
{
    SetJunk(junk > 5 ? 0 : junk + 2);
}

void Option::SetPadPlacement(int value)
{
    padplacement = value;
    if (value >= 0 && value <= 2)
        rulesmenu.ModChoice(PLACEMENT_LINES[value], 2);
}

void Option::SetPadSize(int value)
{
    padsize = value;
    if (value >= 0 && value <= 5)
        rulesmenu.ModChoice(SIZE_LINES[value], 3);
}

void Option::SetTetSpeedUp(bool on)
{
    tetspeedup = on;
    rulesmenu.ModChoice(on ? "Tetris Pieces Speed Up  = YES" : "Tetris Pieces Speed Up  = NO", 4);
}

void Option::SetBallSpeedsUp(bool on)
{
    ballspeedsup = on;
    rulesmenu.ModChoice(on ? "Pong Ball Speeds Up     = YES" : "Pong Ball Speeds Up     = NO", 5);
}

void Option::SetRandomRule(bool on)
{
    randomrule = on;
    rulesmenu.ModChoice(on ? "Begin with Random Rules = YES" : "Begin with Random Rules = NO", 6);
    if (on)
        SetRuleText("Random rules");
}

void Option::SetSoundFx(bool on)
{
    soundfx = on;
    graphicsmenu.ModChoice(on ? "Sound Effects     = ON" : "Sound Effects     = OFF", 5);
}

void Option::SetVideoFlags(unsigned int flags)
{
    videoflags = flags;
    graphicsmenu.ModChoice((flags & SDL_FULLSCREEN) ? "Full Screen       = ON"
                                                    : "Full Screen       = OFF", 1);
}

void Option::SetVideoBpp(int bpp)
{
    videobpp = bpp;
    char line[40];
    snprintf(line, sizeof(line), "Color Depth       = %d", bpp);
    graphicsmenu.ModChoice(line, 2);
}

void Option::SetAudioBuffers(int buffers)
{
    audiobuffers = buffers;
    char line[40];
    snprintf(line, sizeof(line), "Audio Buffers     = %d", buffers);
    graphicsmenu.ModChoice(line, 3);
}

void Option::SetAudioFreq(int freq)
{
    audiofreq = freq;
    char line[40];
    snprintf(line, sizeof(line), "Audio Frequency   = %d", freq);
    graphicsmenu.ModChoice(line, 4);
}

void Option::SetMarathon(bool on)
{
    marathon = on;
}

void Option::SetLevel(int value)
{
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
        DefaultSettings();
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
    SetLevel(level > 3 ? 0 : level + 1);
}

void Option::DefaultSettings()
{
    SetMarathon(true);
    SetSpeed(1);
    SetPadPlacement(0);
    SetPadSize(1);
    SetJunk(0);
    SetTetSpeedUp(true);
    SetBallSpeedsUp(true);
    SetRandomRule(false);
    SetRuleFrequency(1);
    SetVideoFlags(SDL_FULLSCREEN);
    SetVideoBpp(16);
    SetAudioBuffers(4096);
    SetAudioFreq(22050);
}

void Option::Reset()
{
    printf("option::reset is obsolete...\n");
}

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
        if (code == 1027)
            DenyRule(code);
        else
            AllowRule(code);
    }
    SetRuleText("Default rules");
}

void Option::SetStart()
{
    for (int k = 0; k < 4; k++) {
        const bool* allowed = AllowedSet(k);
        int pick = -1;
        for (int i = 1; i < RULE_KINDS[k].count && pick < 0; i++)
            if (allowed[i])
                pick = i;
        if (pick < 0 && allowed[0])
            pick = 0;
        if (pick >= 0)
            *CurrentRule(k) = pick;
    }
    for (int i = 0; i < 10; i++)
        NewRule();
}

void Option::NewRule()
{
    int kind = rand() % 4;
    if (ruleballstack == 3)
        kind = 0;

    int* current = CurrentRule(kind);
    const bool* allowed = AllowedSet(kind);
    int pick = -1;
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

bool Option::RuleFrequencyNow()
{
    switch (rulefrequency) {
    case 0:
    case 1:
    case 2:
    case 3: {
        Uint32 period = FREQUENCY_PERIODS[rulefrequency];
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
        if (rulelines >= 5) {
            rulelines = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- configuration file

// White space as scanf's %s and " " see it.
static bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A name as the file holds it: one word of 1 to 5 characters. An empty name,
// or one with white space, would make the reader take the next line's key as
// the name, so those characters go out as '_'.
static void file_name_word(const char* name, char out[SCORE_NAME_LEN + 1])
{
    size_t n = 0;
    for (; name[n] && n < SCORE_NAME_LEN; n++) {
        out[n] = is_space((unsigned char)name[n]) ? '_' : name[n];
    }
    if (n == 0)
        out[n++] = '_';
    out[n] = 0;
}

static bool write_entries(FILE* f, Option& o)
{
    bool ok = true;
    auto line = [&](const char* key, int value) {
        ok = ok && fprintf(f, "%s = %d\n", key, value) > 0;
    };

    ok = ok && fputs("WARNING:_Edit_this_file_at_your_own_risk! = 0\n", f) >= 0;
    line("fullscreen", (o.videoflags & SDL_FULLSCREEN) ? 1 : 0);
    line("music", o.music);
    line("soundfx", o.soundfx);
    line("marathon", o.marathon);
    line("level", o.level);
    line("speed", o.speed);
    line("junk", o.junk);
    line("padplacement", o.padplacement);
    line("padsize", o.padsize);
    line("tetspeedup", o.tetspeedup);
    line("ballspeedsup", o.ballspeedsup);
    line("randomrule", o.randomrule);
    line("rulefrequency", o.rulefrequency);
    line("videobpp", o.videobpp);
    line("audiobuffers", o.audiobuffers);
    line("audiofreq", o.audiofreq);
    for (int b = 0; b < KEY_BINDINGS; b++)
        line(KEY_NAMES[b], o.keys[b]);
    for (const RuleKey& r : RULE_KEYS)
        line(r.key, o.IsAllowed(r.code));
    for (int m = 0; m < SCORE_MODES; m++) {
        for (int p = 0; p < SCORE_PLACES; p++) {
            char name[SCORE_NAME_LEN + 1];
            file_name_word(o.highscorenames[m][p], name);
            ok = ok && fprintf(f, "%s = %d : %s\n", SCORE_KEYS[m], o.highscores[m][p], name) > 0;
        }
    }
    return ok;
}

// Makes a finished rename last through a power cut; a failure here changes
// nothing about the file already in place.
static void sync_directory_of(const char* path)
{
    const char* slash = strrchr(path, '/');
    char dir[4096];
    if (!slash)
        snprintf(dir, sizeof(dir), ".");
    else if ((size_t)(slash - path + 1) < sizeof(dir))
        snprintf(dir, sizeof(dir), "%.*s", (int)(slash - path + 1), path);
    else
        return;
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The file WriteConfig replaces: the configuration file itself, or what it
// links to, so that a link to a file elsewhere keeps working. Owned by the
// caller.
static char* write_target(const char* path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = realpath(path, nullptr);
        if (real)
            return real;
    }
    return strdup(path);
}

// The file is written whole to a new file beside it and then renamed over
// it, so the old file stays intact until the new one is complete on disk.
bool Option::WriteConfig()
{
    if (!configfile)
        return false;
    // A file that may not be written to stays as it is.
    if (access(configfile, F_OK) == 0 && access(configfile, W_OK) != 0)
        return false;
    char* target = write_target(configfile);
    if (!target)
        return false;
    size_t len = strlen(target) + sizeof(".XXXXXX");
    char* temp = (char*)malloc(len);
    if (!temp) {
        free(target);
        return false;
    }
    snprintf(temp, len, "%s.XXXXXX", target);

    int fd = mkstemp(temp);
    if (fd < 0) {
        free(temp);
        free(target);
        return false;
    }
    // mkstemp makes the file private; give it the mode the old file had, or
    // the one a newly created file would get. Some card file systems refuse
    // modes, which does not matter for the content.
    struct stat old;
    if (stat(target, &old) == 0 && S_ISREG(old.st_mode)) {
        (void)fchmod(fd, old.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        (void)fchmod(fd, 0666 & ~mask);
    }

    FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(temp);
        free(temp);
        free(target);
        return false;
    }
    bool ok = write_entries(f, *this);
    ok = fflush(f) == 0 && ok;
    ok = ok && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
    ok = ok && rename(temp, target) == 0;
    if (ok)
        sync_directory_of(target);
    else
        unlink(temp);
    free(temp);
    free(target);
    return ok;
}

namespace {

// Consumes white space; returns the first other character, consumed, or EOF.
int skip_space(FILE* f)
{
    int c;
    do
        c = getc(f);
    while (c != EOF && is_space(c));
    return c;
}

}  // namespace

int scan_config_entry(FILE* f, ConfigEntry* e)
{
    e->key[0] = 0;
    e->value = 0;
    e->fits = false;
    e->name[0] = 0;

    int c = skip_space(f);
    if (c == EOF)
        return -1;
    int n = 0;
    while (c != EOF && !is_space(c) && c != '=' && n < 79) {
        e->key[n++] = (char)c;
        c = getc(f);
    }
    e->key[n] = 0;
    if (c != EOF)
        ungetc(c, f);
    if (n == 0)
        return 0;

    if (skip_space(f) != '=')
        return 1;

    c = skip_space(f);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = getc(f);
    }
    if (c < '0' || c > '9') {
        if (c != EOF)
            ungetc(c, f);
        return 1;
    }
    // Digits beyond what an int holds are still consumed, as scanf does.
    long long magnitude = 0;
    const long long limit = (long long)INT_MAX + 1;
    while (c >= '0' && c <= '9') {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = getc(f);
    }
    if (c != EOF)
        ungetc(c, f);
    long long value = negative ? -magnitude : magnitude;
    e->fits = value >= INT_MIN && value <= INT_MAX;
    e->value = e->fits ? (long)value : 0;

    c = skip_space(f);
    if (c != ':') {
        if (c != EOF)
            ungetc(c, f);
        return 2;
    }
    c = skip_space(f);
    if (c == EOF)
        return 2;
    n = 0;
    while (c != EOF && !is_space(c) && n < SCORE_NAME_LEN) {
        e->name[n++] = (char)c;
        c = getc(f);
    }
    e->name[n] = 0;
    if (c != EOF)
        ungetc(c, f);
    c = skip_space(f);
    if (c != EOF)
        ungetc(c, f);
    return 3;
}

namespace {

bool one_of(long v, std::initializer_list<long> values)
{
    for (long x : values)
        if (v == x)
            return true;
    return false;
}

}  // namespace

// Values that do not fit an int are out of every range and are skipped.
void Option::ApplyEntry(const ConfigEntry& e, const char* name)
{
    if (!e.fits)
        return;
    const char* key = e.key;
    int v = (int)e.value;

    if (!strcmp(key, "fullscreen")) {
        SetVideoFlags(v ? (videoflags | SDL_FULLSCREEN) : (videoflags & ~(Uint32)SDL_FULLSCREEN));
    } else if (!strcmp(key, "music")) {
        if (v >= MUSIC_NONE && v <= MUSIC_LAST_TRACK)
            SetMusic(v);
    } else if (!strcmp(key, "soundfx")) {
        SetSoundFx(v != 0);
    } else if (!strcmp(key, "marathon")) {
        SetMarathon(v != 0);
    } else if (!strcmp(key, "tetspeedup")) {
        SetTetSpeedUp(v != 0);
    } else if (!strcmp(key, "ballspeedsup")) {
        SetBallSpeedsUp(v != 0);
    } else if (!strcmp(key, "randomrule")) {
        SetRandomRule(v != 0);
    } else if (!strcmp(key, "level")) {
        if (v >= 0 && v <= 4)
            SetLevel(v);
    } else if (!strcmp(key, "speed")) {
        if (v >= 0 && v <= 2)
            SetSpeed(v);
    } else if (!strcmp(key, "junk")) {
        if (one_of(v, {0, 2, 4, 6}))
            SetJunk(v);
    } else if (!strcmp(key, "padplacement")) {
        if (v >= 0 && v <= 2)
            SetPadPlacement(v);
    } else if (!strcmp(key, "padsize")) {
        if (v >= 0 && v <= 5)
            SetPadSize(v);
    } else if (!strcmp(key, "rulefrequency")) {
        if (v >= 0 && v <= 7)
            SetRuleFrequency(v);
    } else if (!strcmp(key, "videobpp")) {
        if (one_of(v, {16, 24, 32}))
            SetVideoBpp(v);
    } else if (!strcmp(key, "audiobuffers")) {
        if (one_of(v, {512, 1024, 2048, 4096}))
            SetAudioBuffers(v);
    } else if (!strcmp(key, "audiofreq")) {
        if (one_of(v, {22050, 44100}))
            SetAudioFreq(v);
    } else {
        for (int b = 0; b < KEY_BINDINGS; b++) {
            if (!strcmp(key, KEY_NAMES[b])) {
                keys[b] = v;
                return;
            }
        }
        for (const RuleKey& r : RULE_KEYS) {
            if (!strcmp(key, r.key)) {
                if (v) {
                    AllowRule(r.code);
                    if (r.pair)
                        AllowRule(r.pair);
                } else {
                    DenyRule(r.code);
                    if (r.pair)
                        DenyRule(r.pair);
                }
                return;
            }
        }
        for (int m = 0; m < SCORE_MODES; m++) {
            if (!strcmp(key, SCORE_KEYS[m])) {
                InsertScore(v, name, m);
                return;
            }
        }
    }
}

bool Option::ReadConfig()
{
    if (!configfile)
        return false;
    FILE* f = fopen(configfile, "r");
    if (!f)
        return false;
    // A path that opens but cannot be read at all (a directory) is no file.
    int first = getc(f);
    if (first == EOF && ferror(f)) {
        fclose(f);
        return false;
    }
    if (first != EOF)
        ungetc(first, f);

    ConfigEntry e;
    char lastname[SCORE_NAME_LEN + 1] = "";
    for (;;) {
        int fields = scan_config_entry(f, &e);
        if (fields < 2)
            break;
        if (fields == 3)
            memcpy(lastname, e.name, sizeof(lastname));
        ApplyEntry(e, lastname);
    }
    UpdateKeys();
    fclose(f);
    return true;
}

// ---------------------------------------------------------------- high scores

bool Option::InsertScore(long score, const char* name, int mode)
{
    if (mode < 0 || mode >= SCORE_MODES)
        return false;
    int value = score > INT_MAX ? INT_MAX : score < INT_MIN ? INT_MIN : (int)score;
    if (!name)
        name = "";
    for (int p = 0; p < SCORE_PLACES; p++) {
        if (highscores[mode][p] < value) {
            for (int q = SCORE_PLACES - 1; q > p; q--) {
                highscores[mode][q] = highscores[mode][q - 1];
                memcpy(highscorenames[mode][q], highscorenames[mode][q - 1], SCORE_NAME_LEN + 1);
            }
            highscores[mode][p] = value;
            snprintf(highscorenames[mode][p], SCORE_NAME_LEN + 1, "%.5s", name);
            return true;
        }
    }
    return false;
}

int Option::GetHighScore(int mode, int place)
{
    if (mode < 0 || mode >= SCORE_MODES || place < 0 || place >= SCORE_PLACES)
        return 0;
    return highscores[mode][place];
}

char* Option::GetHighScoreText(int mode)
{
    if (mode < 0 || mode >= SCORE_MODES)
        return highscoretext;
    int n = snprintf(highscoretext, sizeof(highscoretext), "  High Scores\n%s\n", MODE_HEADINGS[mode]);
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
    for (int i = 0; i < KEY_BINDINGS; i++)
        if (i != b && keys[i] == (int)key)
            keys[i] = keys[b];
    keys[b] = key;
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
        char line[40];
        snprintf(line, sizeof(line), "%s%s", KEY_LABELS[b], keyname ? keyname : "");
        controlsmenu.ModChoice(line, b + 2);
    }
}

// ---------------------------------------------------------------- music

int Option::GetMusic() { return music; }

void Option::SetMusic(int selection)
{
    music = selection;
    currentmusic = selection;
    musicmenu.SetChoice(selection + 1);
    musicmenu.SetState(selection + 1, MENU_MARKED);
}

static const char* track_file(int selection)
{
    if (selection >= MUSIC_FIRST_TRACK && selection <= MUSIC_LAST_TRACK)
        return TRACKS[selection - MUSIC_FIRST_TRACK].file;
    return nullptr;
}

// Shuffle: a track drawn evenly, repeats allowed, becomes the one in use.
int Option::PickTrack()
{
    currentmusic = rand() % MUSIC_TRACKS + MUSIC_FIRST_TRACK;
    return currentmusic;
}

const char* Option::GetMusicFile()
{
    return track_file(music == MUSIC_SHUFFLE ? PickTrack() : music);
}

char* Option::GetCurrentMusicFile()
{
    int selection = music;
    if (music == MUSIC_SHUFFLE)
        selection = currentmusic == MUSIC_SHUFFLE ? PickTrack() : currentmusic;
    const char* file = track_file(selection);
    snprintf(musicfile, sizeof(musicfile), "%s", file ? file : "");
    return musicfile;
}
