// Plain settings: the getters, the values derived from them, the setters
// with the menu lines they rewrite, and the defaults.
#include "option/option.h"

#include <stdio.h>

// Keeps each play, display and sound setting in step with the menu line that shows it. A setter
// stores its value and then rewrites a fixed line of the rules or graphics menu; SetMarathon has
// no line to rewrite. The versions without an argument step to the next value and pass it to the
// full setter. The game reads plain values through the getters, or derived speeds and paddle
// dimensions computed from them on each call. The default functions go through the same setters,
// so the menus follow.
static const char* const PLACEMENT_LINES[3] = {
    "Pong Paddle Placement   = All",
    "Pong Paddle Placement   = Sides",
    "Pong Paddle Placement   = Top&Bot",
};

// Indexed by padsize; GetPadSizeX and GetPadSizeY switch on the same numbers, so a new size needs
// an entry in all three.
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

// The value falls as the speed setting rises, unlike GetSpeedBall, where it grows. In both,
// anything other than 0 or 1 counts as fast.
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

// Placement 1 fixes this dimension at 5 whatever the size, and placement 2 fixes the other at 10.
// Size 2 therefore gives 3 by 3 with placement 0, 5 by 3 with placement 1 and 3 by 10 with
// placement 2.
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
    // Size 5 lands here, as does any value out of range.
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
    // The range test guards only the table lookup: an out-of-range value is still stored, while
    // the menu keeps its old text. SetPadPlacement and SetPadSize behave the same way.
    if (value >= 0 && value <= 2)
        rulesmenu.ModChoice(SPEED_LINES[value], 8);
}

void Option::SetSpeed()
{
    // Cycles 0, 1, 2 and back to 0.
    SetSpeed(speed > 1 ? 0 : speed + 1);
}

void Option::SetJunk(int value)
{
    junk = value;
    // The fallback text: any value other than 0, 2 or 4 shows as 6 lines, though junk keeps the
    // exact number.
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
    // Cycles 0, 2, 4, 6 and back to 0.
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
    // Switching the setting off leaves the rule text as it was.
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
    // All flags are stored, but the line reflects only the full-screen bit.
    graphicsmenu.ModChoice((flags & SDL_FULLSCREEN) ? "Full Screen       = ON"
                                                    : "Full Screen       = OFF", 1);
}

void Option::SetVideoBpp(int bpp)
{
    videobpp = bpp;
    // Enough for the 20-character label, the longest int at 11 characters and the terminator. The
    // two audio setters have labels of the same length.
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

void Option::DefaultSettings()
{
    // Kept separate so that SetLevel can restore the play settings for Custom without touching
    // video or audio.
    DefaultPlaySettings();
    SetVideoFlags(SDL_FULLSCREEN);
    SetVideoBpp(16);
    SetAudioBuffers(4096);
    SetAudioFreq(22050);
}

void Option::DefaultPlaySettings()
{
    // Not part of a level's settings: SetLevel changes marathon only through this function, when
    // Custom is chosen.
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

void Option::Reset()
{
    // Prints a message and changes no setting; DefaultSettings is what restores values.
    printf("option::reset is obsolete...\n");
}
