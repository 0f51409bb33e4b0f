// Settings: construction, the getters and setters, difficulty levels.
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

// Relative to the working directory, so the settings used depend on where the program is started.
static const char CONFIG_DIR[] = "./";
static const char CONFIG_NAME[] = "klob-config";

// The rule codes in the order levels apply them.
const int LEVEL_RULE_ORDER[18] = {
    1024, 4096, 4098, 4097, 1028, 1027, 1025, 1026, 2048,
    8192, 8194, 8193, 2054, 2051, 2053, 2052, 2049, 2050,
};

// One difficulty preset. It names only the rules it forbids; SetLevel allows the rest of
// LEVEL_RULE_ORDER.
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
    // Easy uses nine places for codes and the tenth for the closing zero, so a longer list needs a
    // larger array.
    int denied[10];            // ends at 0
};

// Indexed by level 0 to 3. Level 4, Custom, has no row and is handled separately in SetLevel.
static const Level LEVELS[4] = {
    {"Difficulty Level        = Easy", 1, 2, false, false, false, 2, 0, 0,
     {1024, 4096, 1028, 1027, 2048, 8192, 2054, 2051, 2052, 0}},
    {"Difficulty Level        = Normal", 0, 1, true, false, true, 1, 1, 2, {1027, 0}},
    {"Difficulty Level        = Hard", 0, 1, true, true, true, 0, 2, 4, {0}},
    {"Difficulty Level        = Insane", 0, 0, true, true, true, 4, 2, 6, {1026, 0}},
};
static const char CUSTOM_LINE[] = "Difficulty Level        = Custom";

// The index is the stored padplacement value, which GetPadSizeX and GetPadSizeY also test, so
// reordering these lines would make the menu disagree with play.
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

static const char* const DEFAULT_NAMES[SCORE_PLACES] = {
    "KLOB", "BALL", "STACK", "PONG", "BLOCK", "PIECE", "LINE", "WELL", "DROP", "SPIN",
};

const Track TRACKS[MUSIC_TRACKS] = {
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

// ---------------------------------------------------------------- lifecycle

Option::Option()
    : configfile{nullptr},
      ruleballstack{0}, ruleballtetrad{0}, rulestackball{0}, ruletetradball{0},
      level{0}, padplacement{0}, padsize{0}, music{0}, currentmusic{0},
      rulefrequency{0}, speed{0}, junk{0}, ruleclock{0}, videoflags{0},
      videobpp{0}, audiobuffers{0}, audiofreq{0}, rulelines{0}, ruleballs{0},
      ballspeedsup{false}, tetspeedup{false}, randomrule{false}, marathon{false},
      soundfx{false}, settingkey{0}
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
            // Timed modes start far below zero, so that even a negative score is higher than a
            // default entry. Marathon starts at zero.
            highscores[m][p] = m == SCORE_MARATHON ? 0 : -9999999;
            snprintf(highscorenames[m][p], sizeof(highscorenames[m][p]), "%s", DEFAULT_NAMES[p]);
        }
    }
    snprintf(highscoretext, sizeof(highscoretext), "  High Scores");

    // Room for both parts, the joining slash and the terminator: 2 + 1 + 11 + 1 = 15 bytes. The
    // result has a doubled slash, which the file system reads as one.
    size_t len = strlen(CONFIG_DIR) + 1 + strlen(CONFIG_NAME) + 1;
    configfile = (char*)malloc(len);
    // After a failed allocation configfile stays null, and ReadConfig and WriteConfig then return
    // false.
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

    // As above, but with nine reactions, so the return line is the tenth.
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

    // These calls come after the menus are built because the setters rewrite menu lines. Later
    // calls win: SetLevel(1) sets junk to 2 from its row, then DefaultSettings sets it to 0.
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
    // The path came from malloc, hence free, which also accepts the null left by a failed
    // allocation.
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

// Falls as the speed setting rises, from 1500 to 500, while GetSpeedBall climbs from 48 to 96. Any
// setting other than 0 or 1 counts as fast in both.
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

// Placement 1 fixes this at 5 whatever the pad size, just as placement 2 fixes GetPadSizeY at 10.
// Otherwise padsize decides both: size 0 gives 2 by 1, size 2 gives 3 by 3 and size 3 gives 1 by
// 2. Size 5 shares the default branch with values out of range.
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

// The value is stored unchecked; the range test only guards the index into SPEED_LINES. ApplyEntry
// therefore checks values from the file before calling this.
void Option::SetSpeed(int value)
{
    speed = value;
    if (value >= 0 && value <= 2)
        rulesmenu.ModChoice(SPEED_LINES[value], 8);
}

// Steps through 0, 1, 2 and back to 0.
void Option::SetSpeed()
{
    SetSpeed(speed > 1 ? 0 : speed + 1);
}

void Option::SetJunk(int value)
{
    junk = value;
    // The text for 6 doubles as the fallback, so any value other than 0, 2 or 4 is shown as six
    // lines.
    const char* line = "Begin with Stack Junk   = 6 Lines";
    if (value == 0)
        line = "Begin with Stack Junk   = None";
    else if (value == 2)
        line = "Begin with Stack Junk   = 2 Lines";
    else if (value == 4)
        line = "Begin with Stack Junk   = 4 Lines";
    rulesmenu.ModChoice(line, 9);
}

// Steps in twos: 4 becomes 6, and 6 is above 5 and returns to 0.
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

// Switching on also replaces the rule text; switching off leaves the text as it was.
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

// Replaces the whole flag word, so a caller changing one bit must pass the others along, as
// ApplyEntry does for fullscreen. The open display is not touched here: init_video is what sets a
// mode.
void Option::SetVideoFlags(unsigned int flags)
{
    videoflags = flags;
    graphicsmenu.ModChoice((flags & SDL_FULLSCREEN) ? "Full Screen       = ON"
                                                    : "Full Screen       = OFF", 1);
}

void Option::SetVideoBpp(int bpp)
{
    videobpp = bpp;
    // The label takes 20 characters and an int at most 11, so 40 bytes hold the longest line with
    // its terminator. The two audio setters rely on the same sum.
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

// Applies a preset through the ordinary setters, so values and menu lines change together. It
// overwrites individual choices, which is why write_entries puts level ahead of speed, junk and
// the rule flags: on reading, those later lines override the preset. A value outside 0 to 4 is
// stored and disables the lines, but applies no settings.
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
        // All 18 codes are passed on as either denied or allowed, so nothing carries over from the
        // previous level. Insane lists only 1026, so that code goes to DenyRule and the other 17
        // to AllowRule. Hard's list begins with the zero, so its inner loop never runs and no code
        // is denied.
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

    // Only Custom lets the single settings be edited; under a preset they are disabled, so the
    // named level keeps describing them. The loop bounds leave out the level line itself, the
    // submenu links and the return lines, so the player can still move about and change level.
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

// Goes from 0 up to 4 and then back to 0. Each step applies a full level, so cycling past Custom
// discards the choices made there.
void Option::SetLevel()
{
    SetLevel(level > 3 ? 0 : level + 1);
}

// Adds display and audio values to the play defaults. Each is one that ApplyEntry accepts, so a
// file written from the defaults reads back unchanged in these entries.
void Option::DefaultSettings()
{
    DefaultPlaySettings();
    SetVideoFlags(SDL_FULLSCREEN);
    SetVideoBpp(16);
    SetAudioBuffers(4096);
    SetAudioFreq(22050);
}

// Kept apart so that SetLevel(4) can use it alone. It leaves the level number and the rule flags
// as they are. The values match the Normal row except for three: no junk instead of 2 lines, balls
// that speed up, and no random rules at the start.
void Option::DefaultPlaySettings()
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
}

// Prints its message and changes no setting; the Default methods are what restore values.
void Option::Reset()
{
    printf("option::reset is obsolete...\n");
}
