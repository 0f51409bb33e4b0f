/*
 * Checks that the settings of an Option, the values derived from them and the menu lines that show
 * them stay in step. A setter given a value stores it and rewrites its line, while SetLevel,
 * SetSpeed and SetJunk without an argument step to the next value. SetLevel with 0 to 3 applies a
 * preset of settings and allowed rules and greys the lines it governs; 4 is Custom, which restores
 * defaults and enables the lines. Each test starts from a new Option, and several first move away
 * from the defaults so that a reset or a missing change can be seen.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "harness.h"
#include "option/option.h"

TEST(OptionSettings, FreshObjectHoldsTheDefaults)
{
    Option o;
    EXPECT_EQ(o.GetLevel(), 1);
    EXPECT_EQ(o.GetSpeed(), 1);
    EXPECT_EQ(o.GetJunk(), 0);
    EXPECT_EQ(o.GetPadPlacement(), 0);
    EXPECT_EQ(o.GetPadSize(), 1);
    EXPECT_TRUE(o.GetTetSpeedUp());
    EXPECT_TRUE(o.GetBallSpeedsUp());
    EXPECT_FALSE(o.GetRandomRule());
    EXPECT_TRUE(o.GetMarathon());
    EXPECT_TRUE(o.GetSoundFx());
    EXPECT_EQ(o.GetMusic(), 1);
    EXPECT_EQ(o.currentmusic, 1);
    EXPECT_EQ(o.GetRuleFrequency(), 1);
    EXPECT_EQ(o.GetVideoFlags(), (unsigned)SDL_FULLSCREEN);
    // SDL_FULLSCREEN is the top bit of a 32-bit word, so the flags have to be compared as
    // unsigned; as an int the value would be negative.
    EXPECT_EQ(o.GetVideoFlags(), 2147483648u);
    EXPECT_EQ(o.GetVideoBpp(), 16);
    EXPECT_EQ(o.GetAudioBuffers(), 4096);
    EXPECT_EQ(o.GetAudioFreq(), 22050);
    EXPECT_EQ(o.settingkey, -1);
    EXPECT_STREQ(o.configfile, ".//klob-config");
    EXPECT_STREQ(o.highscoretext, "  High Scores");

    // The level is Normal, but the settings and rules are the defaults.
    EXPECT_EQ(text_line(o.rulesmenu.text, 1), "Difficulty Level        = Normal");
    // The lines are greyed as for a preset although the Normal preset has not been applied:
    // SetLevel(1) would give 2 lines of junk and random rules, where a new object has 0 and false.
    for (int line = 2; line <= 9; line++)
        EXPECT_EQ(o.rulesmenu.GetState(line), MENU_DISABLED) << line;
    // A rule code is a base plus the number of a reaction: 1024 for ball and stack, 2048 for ball
    // and tetrad, 4096 for stack and ball, 8192 for tetrad and ball. Of the five codes from 1024,
    // just 1027, reaction 3, starts out denied.
    for (int code : {1024, 1025, 1026, 1028, 2048, 2049, 2050, 2051, 2052, 2053, 2054,
                     4096, 4097, 4098, 8192, 8193, 8194})
        EXPECT_TRUE(o.IsAllowed(code)) << code;
    EXPECT_FALSE(o.IsAllowed(1027));

    EXPECT_TRUE(o.controlsmenu.IsActive());
    for (Menu* m : {&o.graphicsmenu, &o.rulesmenu, &o.ballstackmenu, &o.balltetradmenu,
                    &o.musicmenu})
        EXPECT_FALSE(m->IsActive());
}

TEST(OptionSettings, DerivedValues)
{
    Option o;
    // Speeds 0 and 1 have values of their own; the rest, 7 and -1 included, get those of speed 2.
    // The tetrad figure falls as the ball figure rises.
    struct { int speed, tetrad; float ball; } speeds[] = {
        {0, 1500, 48.0f}, {1, 1000, 64.0f}, {2, 500, 96.0f}, {7, 500, 96.0f}, {-1, 500, 96.0f},
    };
    for (auto& c : speeds) {
        o.SetSpeed(c.speed);
        EXPECT_EQ(o.GetSpeedTetrad(), c.tetrad) << "speed " << c.speed;
        EXPECT_EQ(o.GetSpeedBall(), c.ball) << "speed " << c.speed;
    }

    // placement, size -> x, y
    struct { int placement, size, x, y; } pads[] = {
        {0, 0, 2, 1}, {0, 1, 2, 2}, {0, 2, 3, 3}, {0, 3, 1, 2}, {0, 4, 2, 3}, {0, 5, 2, 2},
        {0, 9, 2, 2},
        {1, 0, 5, 1}, {1, 1, 5, 2}, {1, 2, 5, 3}, {1, 3, 5, 2}, {1, 4, 5, 3}, {1, 5, 5, 2},
        {2, 0, 2, 10}, {2, 1, 2, 10}, {2, 2, 3, 10}, {2, 3, 1, 10}, {2, 4, 2, 10}, {2, 5, 2, 10},
    };
    // Placement 1 keeps the y that placement 0 gives for the size and fixes x at 5; placement 2
    // keeps the x and fixes y at 10. Size 2 is 3 by 3, then 5 by 3, then 3 by 10. Size 9 falls
    // back to 2 by 2.
    for (auto& c : pads) {
        o.SetPadPlacement(c.placement);
        o.SetPadSize(c.size);
        EXPECT_EQ(o.GetPadSizeX(), c.x) << c.placement << "/" << c.size;
        EXPECT_EQ(o.GetPadSizeY(), c.y) << c.placement << "/" << c.size;
    }
}

TEST(OptionSettings, SettersRewriteTheirLines)
{
    Option o;
    // The cases run in order on one object. Within a group the default value comes last, after the
    // line has shown something else, so a setter that left its line alone would be noticed. Keep
    // that order when adding cases. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct { void (*set)(Option&); const Menu Option::*menu; int line; const char* text; } cases[] = {
        {[](Option& p) { p.SetVideoFlags(0); }, &Option::graphicsmenu, 1, "Full Screen       = OFF"},
        {[](Option& p) { p.SetVideoFlags(SDL_FULLSCREEN | SDL_HWSURFACE); }, &Option::graphicsmenu, 1, "Full Screen       = ON"},
        {[](Option& p) { p.SetVideoBpp(24); }, &Option::graphicsmenu, 2, "Color Depth       = 24"},
        {[](Option& p) { p.SetAudioBuffers(512); }, &Option::graphicsmenu, 3, "Audio Buffers     = 512"},
        {[](Option& p) { p.SetAudioFreq(44100); }, &Option::graphicsmenu, 4, "Audio Frequency   = 44100"},
        {[](Option& p) { p.SetSoundFx(false); }, &Option::graphicsmenu, 5, "Sound Effects     = OFF"},
        {[](Option& p) { p.SetSoundFx(true); }, &Option::graphicsmenu, 5, "Sound Effects     = ON"},
        {[](Option& p) { p.SetPadPlacement(1); }, &Option::rulesmenu, 2, "Pong Paddle Placement   = Sides"},
        {[](Option& p) { p.SetPadPlacement(2); }, &Option::rulesmenu, 2, "Pong Paddle Placement   = Top&Bot"},
        {[](Option& p) { p.SetPadPlacement(0); }, &Option::rulesmenu, 2, "Pong Paddle Placement   = All"},
        {[](Option& p) { p.SetPadSize(0); }, &Option::rulesmenu, 3, "Pong Paddle Size        = Small"},
        {[](Option& p) { p.SetPadSize(2); }, &Option::rulesmenu, 3, "Pong Paddle Size        = Big"},
        {[](Option& p) { p.SetPadSize(3); }, &Option::rulesmenu, 3, "Pong Paddle Size        = 1/5"},
        {[](Option& p) { p.SetPadSize(4); }, &Option::rulesmenu, 3, "Pong Paddle Size        = 1/3"},
        {[](Option& p) { p.SetPadSize(5); }, &Option::rulesmenu, 3, "Pong Paddle Size        = 1/2"},
        {[](Option& p) { p.SetPadSize(1); }, &Option::rulesmenu, 3, "Pong Paddle Size        = Normal"},
        {[](Option& p) { p.SetTetSpeedUp(false); }, &Option::rulesmenu, 4, "Tetris Pieces Speed Up  = NO"},
        {[](Option& p) { p.SetTetSpeedUp(true); }, &Option::rulesmenu, 4, "Tetris Pieces Speed Up  = YES"},
        {[](Option& p) { p.SetBallSpeedsUp(false); }, &Option::rulesmenu, 5, "Pong Ball Speeds Up     = NO"},
        {[](Option& p) { p.SetBallSpeedsUp(true); }, &Option::rulesmenu, 5, "Pong Ball Speeds Up     = YES"},
        {[](Option& p) { p.SetRandomRule(true); }, &Option::rulesmenu, 6, "Begin with Random Rules = YES"},
        {[](Option& p) { p.SetRandomRule(false); }, &Option::rulesmenu, 6, "Begin with Random Rules = NO"},
        {[](Option& p) { p.SetRuleFrequency(0); }, &Option::rulesmenu, 7, "New Rules Every         = 0:15"},
        {[](Option& p) { p.SetRuleFrequency(2); }, &Option::rulesmenu, 7, "New Rules Every         = 0:45"},
        {[](Option& p) { p.SetRuleFrequency(3); }, &Option::rulesmenu, 7, "New Rules Every         = 1:00"},
        {[](Option& p) { p.SetRuleFrequency(4); }, &Option::rulesmenu, 7, "New Rules Every         = Ball"},
        {[](Option& p) { p.SetRuleFrequency(5); }, &Option::rulesmenu, 7, "New Rules Every         = 3 Balls"},
        {[](Option& p) { p.SetRuleFrequency(6); }, &Option::rulesmenu, 7, "New Rules Every         = Line"},
        {[](Option& p) { p.SetRuleFrequency(7); }, &Option::rulesmenu, 7, "New Rules Every         = 5 Lines"},
        {[](Option& p) { p.SetRuleFrequency(1); }, &Option::rulesmenu, 7, "New Rules Every         = 0:30"},
        {[](Option& p) { p.SetSpeed(0); }, &Option::rulesmenu, 8, "Speed                   = Slow"},
        {[](Option& p) { p.SetSpeed(2); }, &Option::rulesmenu, 8, "Speed                   = Fast"},
        {[](Option& p) { p.SetSpeed(1); }, &Option::rulesmenu, 8, "Speed                   = Normal"},
        {[](Option& p) { p.SetJunk(2); }, &Option::rulesmenu, 9, "Begin with Stack Junk   = 2 Lines"},
        {[](Option& p) { p.SetJunk(4); }, &Option::rulesmenu, 9, "Begin with Stack Junk   = 4 Lines"},
        {[](Option& p) { p.SetJunk(6); }, &Option::rulesmenu, 9, "Begin with Stack Junk   = 6 Lines"},
        {[](Option& p) { p.SetJunk(3); }, &Option::rulesmenu, 9, "Begin with Stack Junk   = 6 Lines"},
        {[](Option& p) { p.SetJunk(0); }, &Option::rulesmenu, 9, "Begin with Stack Junk   = None"},
    };
    for (auto& c : cases) {
        c.set(o);
        EXPECT_EQ(text_line((o.*c.menu).text, c.line), c.text);
    }
    // The line for 3 reads 6 Lines, as it does for 6, but the stored number is still the one that
    // was passed.
    o.SetJunk(3);
    EXPECT_EQ(o.GetJunk(), 3);
}

TEST(OptionSettings, OutOfRangeValuesAreStoredAndLeaveTheirLines)
{
    Option o;
    // These are valid values other than the defaults, so a setter that fell back to the default
    // text for a bad value would change the menu and be caught.
    o.SetSpeed(2);
    o.SetPadPlacement(1);
    o.SetPadSize(4);
    o.SetRuleFrequency(6);
    std::string before = o.rulesmenu.text;

    o.SetSpeed(3);
    o.SetPadPlacement(-1);
    o.SetPadSize(6);
    o.SetRuleFrequency(9);
    EXPECT_EQ(o.GetSpeed(), 3);
    EXPECT_EQ(o.GetPadPlacement(), -1);
    EXPECT_EQ(o.GetPadSize(), 6);
    EXPECT_EQ(o.GetRuleFrequency(), 9);
    EXPECT_EQ(std::string(o.rulesmenu.text), before);

    // Marathon has no line in the rules menu, so even a valid change leaves the text as it was.
    o.SetMarathon(false);
    EXPECT_FALSE(o.GetMarathon());
    EXPECT_EQ(std::string(o.rulesmenu.text), before);
}

TEST(OptionSettings, CyclingSetters)
{
    Option o;
    // The step adds one, and a level of 4 or more goes to 0. There is no check at the low end, so
    // -3 becomes -2.
    struct { int from, to; } levels[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {9, 0}, {-3, -2}};
    for (auto& c : levels) {
        // Set directly, because SetLevel with a number would also apply a preset.
        o.level = c.from;
        o.SetLevel();
        EXPECT_EQ(o.GetLevel(), c.to) << "from " << c.from;
    }
    struct { int from, to; } speeds[] = {{0, 1}, {1, 2}, {2, 0}, {5, 0}};
    for (auto& c : speeds) {
        o.speed = c.from;
        o.SetSpeed();
        EXPECT_EQ(o.GetSpeed(), c.to) << "from " << c.from;
    }
    // Junk goes up by two and returns to 0 from 6. Odd values keep the step, so 5 becomes 7 and
    // does not wrap.
    struct { int from, to; } junks[] = {{0, 2}, {2, 4}, {4, 6}, {6, 0}, {5, 7}, {3, 5}};
    for (auto& c : junks) {
        o.junk = c.from;
        o.SetJunk();
        EXPECT_EQ(o.GetJunk(), c.to) << "from " << c.from;
    }
}

TEST(OptionSettings, LevelTable)
{
    // One preset and what it has to leave behind. The denied list is complete: a code in the table
    // below that is not in it must be allowed.
    struct Row {
        int level;
        const char* name;
        int placement, size;
        bool tetspeedup, ballspeedsup, randomrule;
        int frequency, speed, junk;
        std::initializer_list<int> denied;
    } rows[] = {
        {0, "Easy", 1, 2, false, false, false, 2, 0, 0,
         {1024, 4096, 1028, 1027, 2048, 8192, 2054, 2051, 2052}},
        {1, "Normal", 0, 1, true, false, true, 1, 1, 2, {1027}},
        {2, "Hard", 0, 1, true, true, true, 0, 2, 4, {}},
        {3, "Insane", 0, 0, true, true, true, 4, 2, 6, {1026}},
    };
    // The full set of 18 codes: five from 1024, seven from 2048, three from 4096 and three from
    // 8192. A new reaction has to be added here to be checked.
    const int codes[] = {1024, 4096, 4098, 4097, 1028, 1027, 1025, 1026, 2048,
                         8192, 8194, 8193, 2054, 2051, 2053, 2052, 2049, 2050};
    for (const Row& r : rows) {
        Option o;
        // Start from Custom with settings no level touches changed.
        o.SetLevel(4);
        // These come after Custom, since SetLevel(4) turns marathon back on.
        o.SetVideoFlags(0);
        o.SetMarathon(false);
        o.SetLevel(r.level);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(o.GetLevel(), r.level);
        EXPECT_EQ(o.GetPadPlacement(), r.placement);
        EXPECT_EQ(o.GetPadSize(), r.size);
        EXPECT_EQ(o.GetTetSpeedUp(), r.tetspeedup);
        EXPECT_EQ(o.GetBallSpeedsUp(), r.ballspeedsup);
        EXPECT_EQ(o.GetRandomRule(), r.randomrule);
        EXPECT_EQ(o.GetRuleFrequency(), r.frequency);
        EXPECT_EQ(o.GetSpeed(), r.speed);
        EXPECT_EQ(o.GetJunk(), r.junk);
        // Both directions matter. 1027 is denied on a new object, so Hard and Insane have to allow
        // it again, while Easy has to deny nine codes.
        for (int code : codes) {
            bool denied = false;
            for (int d : r.denied)
                denied = denied || d == code;
            EXPECT_EQ(o.IsAllowed(code), !denied) << code;
        }
        EXPECT_EQ(text_line(o.rulesmenu.text, 1), std::string("Difficulty Level        = ") + r.name);
        // A level leaves what it does not own.
        EXPECT_EQ(o.GetVideoFlags(), 0u);
        EXPECT_FALSE(o.GetMarathon());
        for (int line = 2; line <= 9; line++)
            EXPECT_EQ(o.rulesmenu.GetState(line), MENU_DISABLED) << line;
        // The last line of each reaction menu, 8 here and 10 in the next, is the way back and has
        // to stay selectable.
        for (int line = 1; line <= 7; line++)
            EXPECT_EQ(o.ballstackmenu.GetState(line), MENU_DISABLED) << line;
        for (int line = 1; line <= 9; line++)
            EXPECT_EQ(o.balltetradmenu.GetState(line), MENU_DISABLED) << line;
        EXPECT_EQ(o.ballstackmenu.GetState(8), MENU_NORMAL);
        EXPECT_EQ(o.balltetradmenu.GetState(10), MENU_NORMAL);
        // With every reaction line greyed, the cursor rests on "Back".
        EXPECT_EQ(o.ballstackmenu.GetChoice(), 8);
        EXPECT_EQ(o.balltetradmenu.GetChoice(), 10);
        // The rules follow the new allowed sets; a bounce of the stack or the
        // piece may still have reset the ball's reaction to none.
        EXPECT_TRUE(o.IsAllowed(1024 + o.GetRuleBallStack()) || o.GetRuleBallStack() == 0);
        EXPECT_TRUE(o.IsAllowed(2048 + o.GetRuleBallTetrad()) || o.GetRuleBallTetrad() == 0);
        // For the stack and the tetrad there is no exception for 0: a stack reaction of 2, for
        // example, is code 4098 and has to be allowed.
        EXPECT_TRUE(o.IsAllowed(4096 + o.GetRuleStackBall()));
        EXPECT_TRUE(o.IsAllowed(8192 + o.GetRuleTetradBall()));
    }
}

// Custom resets what the game plays with; the video and audio settings
// describe the display and the device as they are open, and stay.
TEST(OptionSettings, CustomRestoresDefaultsAndEnablesTheLines)
{
    Option o;
    // Easy changes speed, paddles, rule frequency and both speed-ups, so the defaults checked
    // after Custom cannot be mere leftovers of the new object.
    o.SetLevel(0);
    o.SetVideoFlags(SDL_HWSURFACE);
    o.SetVideoBpp(32);
    o.SetAudioBuffers(512);
    o.SetAudioFreq(44100);
    o.SetMarathon(false);
    o.SetSoundFx(false);
    o.SetMusic(4);
    // Easy does not deny 2049, so this denial is made by hand; Custom has to lift it along with
    // those of the preset.
    o.DenyRule(2049);

    o.SetLevel(4);
    EXPECT_EQ(o.GetLevel(), 4);
    EXPECT_EQ(o.GetVideoFlags(), (unsigned)SDL_HWSURFACE);
    EXPECT_EQ(o.GetVideoBpp(), 32);
    EXPECT_EQ(o.GetAudioBuffers(), 512);
    EXPECT_EQ(o.GetAudioFreq(), 44100);
    // The lines are checked as well as the values, since Custom could keep a value and still write
    // the default text.
    EXPECT_EQ(text_line(o.graphicsmenu.text, 1), "Full Screen       = OFF");
    EXPECT_EQ(text_line(o.graphicsmenu.text, 2), "Color Depth       = 32");
    EXPECT_EQ(text_line(o.graphicsmenu.text, 3), "Audio Buffers     = 512");
    EXPECT_EQ(text_line(o.graphicsmenu.text, 4), "Audio Frequency   = 44100");
    EXPECT_TRUE(o.GetMarathon());
    EXPECT_EQ(o.GetSpeed(), 1);
    EXPECT_EQ(o.GetPadPlacement(), 0);
    EXPECT_EQ(o.GetPadSize(), 1);
    EXPECT_EQ(o.GetJunk(), 0);
    EXPECT_TRUE(o.GetTetSpeedUp());
    EXPECT_TRUE(o.GetBallSpeedsUp());
    EXPECT_FALSE(o.GetRandomRule());
    EXPECT_EQ(o.GetRuleFrequency(), 1);
    // Not part of the defaults.
    EXPECT_FALSE(o.GetSoundFx());
    EXPECT_EQ(o.GetMusic(), 4);

    for (int code : {1024, 1025, 1026, 1028, 2048, 2049, 2050, 2051, 2052, 2053, 2054,
                     4096, 4097, 4098, 8192, 8193, 8194})
        EXPECT_TRUE(o.IsAllowed(code)) << code;
    // Custom returns to the default set of rules rather than allowing everything, so 1027 is
    // denied again.
    EXPECT_FALSE(o.IsAllowed(1027));
    EXPECT_STREQ(o.GetRuleText(), "Default rules");

    EXPECT_EQ(text_line(o.rulesmenu.text, 1), "Difficulty Level        = Custom");
    // This range goes beyond the lines that the presets grey, 2 to 9, to show that the remaining
    // lines are enabled too.
    for (int line = 1; line <= 12; line++)
        EXPECT_EQ(o.rulesmenu.GetState(line), MENU_NORMAL) << line;
    for (int line = 1; line <= 8; line++)
        EXPECT_EQ(o.ballstackmenu.GetState(line), MENU_NORMAL) << line;
    for (int line = 1; line <= 10; line++)
        EXPECT_EQ(o.balltetradmenu.GetState(line), MENU_NORMAL) << line;
}

TEST(OptionSettings, LevelOutsideTheTableOnlyDisablesTheLines)
{
    Option o;
    o.SetLevel(4);
    o.SetSpeed(2);
    o.SetJunk(4);
    o.DenyRule(2050);
    std::string line1 = text_line(o.rulesmenu.text, 1);
    // The first number after seeding with 5 is noted and the seed set again. If SetLevel(7) called
    // rand even once, the later call would return the second number of the sequence.
    srand(5);
    int next = rand();
    srand(5);

    o.SetLevel(7);
    EXPECT_EQ(o.GetLevel(), 7);
    EXPECT_EQ(o.GetSpeed(), 2);
    EXPECT_EQ(o.GetJunk(), 4);
    EXPECT_FALSE(o.IsAllowed(2050));
    EXPECT_EQ(text_line(o.rulesmenu.text, 1), line1);
    EXPECT_EQ(rand(), next) << "no rules are drawn";
    for (int line = 2; line <= 9; line++)
        EXPECT_EQ(o.rulesmenu.GetState(line), MENU_DISABLED) << line;
    for (int line = 1; line <= 7; line++)
        EXPECT_EQ(o.ballstackmenu.GetState(line), MENU_DISABLED) << line;
    // With the reaction lines greyed the cursor has to move to the last line, as it does for a
    // preset.
    EXPECT_EQ(o.ballstackmenu.GetChoice(), 8);
    EXPECT_EQ(o.balltetradmenu.GetChoice(), 10);
}

TEST(OptionSettings, DefaultSettingsLeavesLevelMusicSoundKeysAndRules)
{
    Option o;
    // Insane gives speed 2 and junk 6, so the return to 1 and 0 below is a visible change.
    o.SetLevel(3);
    o.SetSoundFx(false);
    o.SetMusic(0);
    o.keys[0] = 'a';
    o.DenyRule(8193);
    // The reactions in force after SetLevel can be drawn at random, so they are noted here instead
    // of being compared with fixed numbers.
    int rules[4] = {o.GetRuleBallStack(), o.GetRuleBallTetrad(), o.GetRuleStackBall(),
                    o.GetRuleTetradBall()};
    // Kept as a copy, so that a rewrite of the text by DefaultSettings would show.
    std::string text = o.GetRuleText();
    o.SetVideoFlags(0);

    o.DefaultSettings();
    EXPECT_EQ(o.GetLevel(), 3);
    EXPECT_FALSE(o.GetSoundFx());
    EXPECT_EQ(o.GetMusic(), 0);
    EXPECT_EQ(o.GetKey(0), 'a');
    EXPECT_FALSE(o.IsAllowed(8193));
    EXPECT_EQ(o.GetRuleBallStack(), rules[0]);
    EXPECT_EQ(o.GetRuleBallTetrad(), rules[1]);
    EXPECT_EQ(o.GetRuleStackBall(), rules[2]);
    EXPECT_EQ(o.GetRuleTetradBall(), rules[3]);
    EXPECT_EQ(o.GetRuleText(), text);
    EXPECT_EQ(o.GetSpeed(), 1);
    EXPECT_EQ(o.GetJunk(), 0);
    // Called directly, DefaultSettings resets the video flags too, whereas SetLevel(4) keeps them.
    EXPECT_EQ(o.GetVideoFlags(), (unsigned)SDL_FULLSCREEN);
    // Lines disabled by the level stay disabled.
    EXPECT_EQ(o.rulesmenu.GetState(8), MENU_DISABLED);
}

TEST(OptionSettings, ResetOnlyPrints)
{
    Option o;
    o.SetSpeed(2);
    std::string menus = std::string(o.rulesmenu.text) + o.graphicsmenu.text;
    // Capture starts after the setter, so the text compared is what Reset prints and nothing else.
    StdoutCapture out;
    o.Reset();
    EXPECT_EQ(out.Text(), "option::reset is obsolete...\n");
    EXPECT_EQ(o.GetSpeed(), 2);
    EXPECT_EQ(std::string(o.rulesmenu.text) + o.graphicsmenu.text, menus);
}
