/*
 * Checks the menus of an Option object by calling its methods and then reading back menu text,
 * line states, cursor and stored fields. Each test builds its own Option, so no settings pass
 * between tests, though the shuffle checks reseed the process-wide rand(). Menu lines count from
 * 1, while key bindings count from 0 and music selections use 0 for None and 1 for Shuffle, so
 * most checks convert between these numberings. Setting a key takes two calls: SetKey() marks the
 * line under the cursor, then SetKey(key) or CancelSetKey() ends that mode.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "option/option.h"

namespace {

// Splits a menu's text into one string per choice so a whole menu compares in one assertion. The
// count comes from m.choices, so text beyond the last choice goes unseen; callers check choices
// separately.
std::vector<std::string> lines_of(const Menu& m)
{
    std::vector<std::string> out;
    for (int i = 1; i <= m.choices; i++)
        out.push_back(text_line(m.text, i));
    return out;
}

const char* const TITLES[11] = {
    "Klob Theme", "Bouncing Ball", "Stack Attack", "Midnight Well", "Paddle Shuffle",
    "Rule Change Rag", "Crystal Rows", "Deep Drop", "Neon Tetrads", "Slow Descent",
    "Last Line Standing",
};
const char* const FILES[11] = {
    "media/klob-theme.ogg", "media/bouncing-ball.ogg", "media/stack-attack.ogg",
    "media/midnight-well.ogg", "media/paddle-shuffle.ogg", "media/rule-change-rag.ogg",
    "media/crystal-rows.ogg", "media/deep-drop.ogg", "media/neon-tetrads.ogg",
    "media/slow-descent.ogg", "media/last-line-standing.ogg",
};

}  // namespace

TEST(OptionMenus, FreshMenusShowTheStoredValues)
{
    Option o;
    // Pointers to members let one loop walk six different menus of the same object. The expected
    // strings include their padding, so a shifted "=" column or a lost trailing space fails the
    // comparison.
    struct { const Menu Option::*menu; int x, y; std::vector<std::string> lines; } menus[] = {
        {&Option::graphicsmenu, 56, 64,
         {"Full Screen       = ON", "Color Depth       = 16", "Audio Buffers     = 4096",
          "Audio Frequency   = 22050", "Sound Effects     = ON", "Background Music...",
          "Back to Main Menu"}},
        {&Option::rulesmenu, 24, 24,
         {"Difficulty Level        = Normal", "Pong Paddle Placement   = All",
          "Pong Paddle Size        = Normal", "Tetris Pieces Speed Up  = YES",
          "Pong Ball Speeds Up     = YES", "Begin with Random Rules = NO",
          "New Rules Every         = 0:30", "Speed                   = Normal",
          "Begin with Stack Junk   = None", "Allowed Ball+Tetrad Reactions...  ",
          "Allowed Ball+Stack  Reactions...  ", "Back to Main Menu"}},
        {&Option::ballstackmenu, 72, 48,
         {"No Reaction      = ON", "Kill Ball        = ON", "Bounce Ball      = ON",
          "Join Together    = ON", "Kill Stack       = OFF", "Break Stack      = ON",
          "Break a Line     = ON", "Back to Rules Menu"}},
        {&Option::balltetradmenu, 72, 32,
         {"No Reaction      = ON", "Kill Ball        = ON", "Bounce Ball      = ON",
          "Kill Tetrad      = ON", "Join Together    = ON", "Break Tetrad     = ON",
          "Drop Tetrad      = ON", "Push Tetrad      = ON", "Rotate Tetrad    = ON",
          "Back to Rules Menu"}},
        {&Option::musicmenu, 40, 16,
         {"None", "Shuffle", TITLES[0], TITLES[1], TITLES[2], TITLES[3], TITLES[4], TITLES[5],
          TITLES[6], TITLES[7], TITLES[8], TITLES[9], TITLES[10]}},
        {&Option::controlsmenu, 32, 56,
         {"Reset to Defaults              ", "Tetrad Move Left  = left",
          "Tetrad Move Right = right", "Tetrad Move Down  = down", "Tetrad Rotate CW  = up",
          "Tetrad Rotate CCW = space", "Paddle Movement   = Mouse", "Back to Main Menu"}},
    };
    for (auto& m : menus) {
        const Menu& menu = o.*m.menu;
        // The first line of each menu labels its failures, but both reaction menus begin with "No
        // Reaction      = ON", so tell those two apart by their x, y or line count.
        SCOPED_TRACE(m.lines[0]);
        EXPECT_EQ(menu.x, m.x);
        EXPECT_EQ(menu.y, m.y);
        EXPECT_EQ(menu.choices, (int)m.lines.size());
        EXPECT_EQ(lines_of(menu), m.lines);
    }
    // Guards the literal itself: the label is 17 characters plus 14 trailing spaces, which are
    // easily lost in an edit and hard to see in the table.
    EXPECT_EQ(strlen("Reset to Defaults              "), 31u);

    // States: the level greys what only Custom changes; line 7 of the
    // controls is always greyed; Shuffle is the marked music line.
    EXPECT_EQ(o.controlsmenu.GetState(7), MENU_DISABLED);
    for (int line : {1, 2, 3, 4, 5, 6, 8})
        EXPECT_EQ(o.controlsmenu.GetState(line), MENU_NORMAL) << line;
    for (int line = 1; line <= 7; line++)
        EXPECT_EQ(o.graphicsmenu.GetState(line), MENU_NORMAL) << line;
    for (int line : {1, 10, 11, 12})
        EXPECT_EQ(o.rulesmenu.GetState(line), MENU_NORMAL) << line;
    for (int line = 1; line <= 13; line++)
        EXPECT_EQ(o.musicmenu.GetState(line), line == 2 ? MENU_MARKED : MENU_NORMAL) << line;
    EXPECT_EQ(o.musicmenu.GetChoice(), 2);
}

TEST(OptionMenus, CursorSkipsGreyedLines)
{
    Option o;
    // Controls: line 7 is skipped both ways.
    o.controlsmenu.SetChoice(6);
    // MoveCursor takes 2 for down and 1 for up. It returns true when the cursor lands on another
    // line and false when no other line can be chosen, as in the reaction menus below.
    EXPECT_TRUE(o.controlsmenu.MoveCursor(2));
    EXPECT_EQ(o.controlsmenu.GetChoice(), 8);
    EXPECT_TRUE(o.controlsmenu.MoveCursor(1));
    EXPECT_EQ(o.controlsmenu.GetChoice(), 6);

    // Rules menu outside Custom: from line 1 down goes to 10, and back.
    o.rulesmenu.SetChoice(1);
    o.rulesmenu.MoveCursor(2);
    EXPECT_EQ(o.rulesmenu.GetChoice(), 10);
    o.rulesmenu.MoveCursor(1);
    EXPECT_EQ(o.rulesmenu.GetChoice(), 1);
    // Reaction menus hold nothing but their last line.
    EXPECT_FALSE(o.ballstackmenu.MoveCursor(2));
    EXPECT_EQ(o.ballstackmenu.GetChoice(), 8);
    EXPECT_FALSE(o.balltetradmenu.MoveCursor(1));
    EXPECT_EQ(o.balltetradmenu.GetChoice(), 10);

    o.SetLevel(4);
    o.rulesmenu.SetChoice(1);
    o.rulesmenu.MoveCursor(2);
    EXPECT_EQ(o.rulesmenu.GetChoice(), 2);
}

TEST(OptionMenus, SettingKeysTradesBindings)
{
    Option o;
    const int defaults[5] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE};
    for (int b = 0; b < 5; b++)
        EXPECT_EQ(o.GetKey(b), defaults[b]);
    // Pins the numeric codes as well as the SDL names, since a stored key is a plain int.
    EXPECT_EQ(o.GetKey(0), 276);
    EXPECT_EQ(o.GetKey(4), 32);
    EXPECT_FALSE(o.IsSettingKey());

    // Move Left takes Rotate CW's key; Rotate CW gets the old left key.
    o.controlsmenu.SetChoice(2);
    // Without an argument SetKey takes its target from the menu cursor, so SetChoice has to come
    // first. settingkey then holds the menu line, 2 here, not binding 0.
    o.SetKey();
    EXPECT_TRUE(o.IsSettingKey());
    EXPECT_EQ(o.settingkey, 2);
    EXPECT_EQ(o.controlsmenu.GetState(2), MENU_MARKED);
    // SDLK_UP belongs to binding 3 at this point. Overwriting binding 0 alone would leave two
    // actions on one key, so the old holder receives SDLK_LEFT in exchange and both text lines are
    // rewritten.
    EXPECT_TRUE(o.SetKey(SDLK_UP));
    EXPECT_FALSE(o.IsSettingKey());
    EXPECT_EQ(o.settingkey, -1);
    EXPECT_EQ(o.GetKey(0), SDLK_UP);
    EXPECT_EQ(o.GetKey(3), SDLK_LEFT);
    EXPECT_EQ(o.controlsmenu.GetState(2), MENU_NORMAL);
    EXPECT_EQ(text_line(o.controlsmenu.text, 2), "Tetrad Move Left  = up");
    EXPECT_EQ(text_line(o.controlsmenu.text, 5), "Tetrad Rotate CW  = left");

    // A fresh key for Rotate CCW; nothing else changes.
    o.controlsmenu.SetChoice(6);
    o.SetKey();
    EXPECT_TRUE(o.SetKey(SDLK_a));
    EXPECT_EQ(o.GetKey(4), SDLK_a);
    EXPECT_EQ(text_line(o.controlsmenu.text, 6), "Tetrad Rotate CCW = a");

    // The key a binding already holds: no change, the mode ends.
    o.controlsmenu.SetChoice(4);
    o.SetKey();
    EXPECT_TRUE(o.SetKey(SDLK_DOWN));
    // The swap and the fresh key from the earlier steps must survive the attempt that changed
    // nothing, so these are the accumulated bindings, not the defaults.
    const int now[5] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_a};
    for (int b = 0; b < 5; b++)
        EXPECT_EQ(o.GetKey(b), now[b]) << b;
    EXPECT_FALSE(o.IsSettingKey());

    // Whatever is set, the five keys stay different.
    srand(9);
    // Eight candidate keys for five bindings make collisions frequent, so both the trade and the
    // plain assignment get exercised. The set drops duplicates: a size below 5 means two bindings
    // share a key. ASSERT stops at the first such round.
    for (int i = 0; i < 300; i++) {
        o.controlsmenu.SetChoice(2 + rand() % 5);
        o.SetKey();
        o.SetKey((SDLKey)(SDLK_a + rand() % 8));
        std::set<int> distinct(o.keys, o.keys + 5);
        ASSERT_EQ(distinct.size(), 5u);
    }

    // Cancel unmarks the line and keeps its key.
    int before = o.GetKey(1);
    o.controlsmenu.SetChoice(3);
    o.SetKey();
    o.CancelSetKey();
    EXPECT_FALSE(o.IsSettingKey());
    EXPECT_EQ(o.controlsmenu.GetState(3), MENU_NORMAL);
    EXPECT_EQ(o.GetKey(1), before);

    // By now the random rounds have scrambled the bindings, so this proves a real restore, of the
    // menu text as well as of the keys.
    o.DefaultControls();
    for (int b = 0; b < 5; b++)
        EXPECT_EQ(o.GetKey(b), defaults[b]);
    EXPECT_EQ(text_line(o.controlsmenu.text, 2), "Tetrad Move Left  = left");
    EXPECT_EQ(text_line(o.controlsmenu.text, 6), "Tetrad Rotate CCW = space");
}

TEST(OptionMenus, SetKeyOutsideKeySettingChangesNothing)
{
    Option o;
    EXPECT_FALSE(o.SetKey(SDLK_UP)) << "no binding is being set";
    for (int line : {1, 8}) {
        o.controlsmenu.SetChoice(line);
        o.SetKey();
        EXPECT_EQ(o.controlsmenu.GetState(line), MENU_MARKED);
        EXPECT_FALSE(o.SetKey(SDLK_UP)) << "line " << line << " has no binding";
        EXPECT_FALSE(o.IsSettingKey());
        EXPECT_EQ(o.controlsmenu.GetState(line), MENU_NORMAL);
    }
    const int defaults[5] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE};
    for (int b = 0; b < 5; b++)
        EXPECT_EQ(o.GetKey(b), defaults[b]);
}

TEST(OptionMenus, UpdateKeysNamesEveryCode)
{
    Option o;
    // Writes the fields directly because SetKey would trade keys and refresh the text itself. The
    // values cover a negative code, a huge one and SDLK_LAST, one past the last valid key, all of
    // which must be named without reading outside the name table.
    o.keys[0] = SDLK_RETURN;
    o.keys[1] = -1;
    o.keys[2] = 1 << 30;
    o.keys[3] = SDLK_LAST;
    o.keys[4] = SDLK_KP_ENTER;
    o.UpdateKeys();
    EXPECT_EQ(text_line(o.controlsmenu.text, 2),
              std::string("Tetrad Move Left  = ") + SDL_GetKeyName(SDLK_RETURN));
    EXPECT_EQ(text_line(o.controlsmenu.text, 3), "Tetrad Move Right = unknown key");
    EXPECT_EQ(text_line(o.controlsmenu.text, 4), "Tetrad Move Down  = unknown key");
    EXPECT_EQ(text_line(o.controlsmenu.text, 5), "Tetrad Rotate CW  = unknown key");
    EXPECT_EQ(text_line(o.controlsmenu.text, 6),
              std::string("Tetrad Rotate CCW = ") + SDL_GetKeyName(SDLK_KP_ENTER));
    // The label and "= " take 20 characters, so a key name of up to 19 keeps the line below 40.
    for (int line = 2; line <= 6; line++)
        EXPECT_LT(text_line(o.controlsmenu.text, line).size(), 40u);
}

TEST(OptionMenus, MusicSelection)
{
    Option o;
    EXPECT_EQ(o.GetMusic(), 1);

    o.SetMusic(5);
    EXPECT_EQ(o.GetMusic(), 5);
    EXPECT_EQ(o.currentmusic, 5);
    EXPECT_EQ(o.musicmenu.GetChoice(), 6);
    EXPECT_EQ(o.musicmenu.GetState(6), MENU_MARKED);
    EXPECT_EQ(o.musicmenu.GetState(2), MENU_NORMAL);

    for (int sel = 2; sel <= 12; sel++) {
        o.SetMusic(sel);
        EXPECT_STREQ(o.GetMusicFile(), FILES[sel - 2]);
        EXPECT_STREQ(o.GetCurrentMusicFile(), FILES[sel - 2]);
        // Compares addresses, not text: the returned pointer is the object's own musicfile, so its
        // content can change with a later selection.
        EXPECT_EQ(o.GetCurrentMusicFile(), o.musicfile);
        EXPECT_EQ(text_line(o.musicmenu.text, sel + 1), TITLES[sel - 2]);
        EXPECT_LT(strlen(FILES[sel - 2]), 80u);
    }
    o.SetMusic(0);
    EXPECT_EQ(o.GetMusicFile(), nullptr);
    EXPECT_EQ(o.musicmenu.GetChoice(), 1);
    // 13 is one past the last track. The number is stored as given, but it yields a null file
    // instead of an index outside the track list.
    o.SetMusic(13);
    EXPECT_EQ(o.GetMusicFile(), nullptr);
    EXPECT_EQ(o.GetMusic(), 13);
}

TEST(OptionMenus, ShufflePicksTracksEvenly)
{
    Option o;
    o.SetMusic(1);
    // Seeds twice with the same value: the first run reveals the number the pick will draw. A draw
    // of 25, say, gives 25 % 11 = 3, so FILES[3] and currentmusic 5.
    srand(11);
    int first = rand();
    srand(11);
    const char* file = o.GetMusicFile();
    EXPECT_STREQ(file, FILES[first % 11]) << "one draw: rand() % 11 + 2";
    EXPECT_EQ(o.currentmusic, first % 11 + 2);
    // Shuffle stays the chosen setting; the picked track goes into currentmusic alone.
    EXPECT_EQ(o.GetMusic(), 1);

    int counts[13] = {};
    bool changed = false;
    const char* last = nullptr;
    // 2200 picks over 11 tracks average 200 each, so the bound of 100 below leaves wide room for
    // chance while still catching a track that is hardly ever drawn.
    for (int i = 0; i < 2200; i++) {
        const char* f = o.GetMusicFile();
        ASSERT_NE(f, nullptr);
        counts[o.currentmusic]++;
        // Compares against a pointer kept from the previous call, which works only as long as
        // GetMusicFile does not overwrite the string it returned before.
        changed = changed || (last && strcmp(last, f) != 0);
        last = f;
    }
    EXPECT_TRUE(changed);
    for (int sel = 2; sel <= 12; sel++)
        EXPECT_GT(counts[sel], 100) << sel;
    EXPECT_EQ(counts[0] + counts[1], 0);

    // The current file is the last pick, and stays it.
    std::string pick = o.GetCurrentMusicFile();
    EXPECT_EQ(pick, FILES[o.currentmusic - 2]);
    EXPECT_EQ(std::string(o.GetCurrentMusicFile()), pick);
    EXPECT_EQ(o.GetMusic(), 1);
}

TEST(OptionMenus, CurrentFileUnderShufflePicksOnceWhenNothingWasPicked)
{
    Option o;
    o.SetMusic(1);
    // A currentmusic of 1 means Shuffle has not picked a track yet. This is the one state in which
    // asking for the current file has to draw.
    EXPECT_EQ(o.currentmusic, 1);
    srand(23);
    int draw = rand();
    srand(23);
    EXPECT_STREQ(o.GetCurrentMusicFile(), FILES[draw % 11]);
    EXPECT_EQ(o.currentmusic, draw % 11 + 2);
    // Takes the number that follows the pick, then replays the seed and skips one number. Equal
    // values show that the getter used up a single draw.
    int next = rand();
    srand(23);
    rand();
    EXPECT_EQ(rand(), next) << "exactly one draw";
    for (int i = 0; i < 20; i++)
        EXPECT_STREQ(o.GetCurrentMusicFile(), FILES[draw % 11]);
    EXPECT_EQ(o.GetMusic(), 1);
}

TEST(OptionMenus, CurrentFileWithoutMusicIsEmpty)
{
    Option o;
    o.SetMusic(0);
    // EXPECT_STREQ tells null from a string, so this requires a real string where GetMusicFile
    // returns null for the same selection.
    EXPECT_STREQ(o.GetCurrentMusicFile(), "");
}
