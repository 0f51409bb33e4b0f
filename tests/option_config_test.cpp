/*
 * Checks how Option's settings get to disk and back, down to the exact bytes of the file, and how
 * reading copes with damaged input and writing with failures. The helpers at the top build the
 * expected key order, the expected file of a new Option and text snapshots of an object, and the
 * tests compare what WriteConfig and ReadConfig produce with these. All the tests share one file
 * name in the working directory, and several need to start without that file, since they create a
 * directory or a link under its name or compare the whole directory listing. Writes that must hit
 * a size limit, run as another user or be killed happen in a separate helper process, and the test
 * judges them by the exit status and by what is left on disk.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "option/option.h"
#include "unusual_settings.h"

namespace {

// A relative name, and the one a default Option writes to: tests call WriteConfig on the object
// and then read this name directly.
const char CONFIG[] = "klob-config";

// Names in the working directory other than the media link.
std::vector<std::string> directory_entries()
{
    std::vector<std::string> names;
    DIR* d = opendir(".");
    // If opendir fails, d is null and the condition is false at once, so the result is an empty
    // list instead of a readdir on null.
    while (dirent* e = d ? readdir(d) : nullptr) {
        std::string n = e->d_name;
        if (n != "." && n != ".." && n != "media")
            names.push_back(n);
    }
    if (d)
        closedir(d);
    // readdir gives names in no fixed order; sorting lets tests compare with a written-out list
    // such as card, klob-config.
    std::sort(names.begin(), names.end());
    return names;
}

// The keys of the 78 lines, in order.
std::vector<std::string> file_keys()
{
    // These 38 keys take indexes 0 to 37, with the header line counted as a key at index 0. The
    // scores follow from index 38, a boundary that is_whole_file and the tests use as a plain
    // number.
    std::vector<std::string> keys = {
        "WARNING:_Edit_this_file_at_your_own_risk!", "fullscreen", "music", "soundfx",
        "marathon", "level", "speed", "junk", "padplacement", "padsize", "tetspeedup",
        "ballspeedsup", "randomrule", "rulefrequency", "videobpp", "audiobuffers",
        "audiofreq", "keytetleft", "keytetright", "keytetdown", "keytetcw", "keytetccw",
        "ballstacknone", "stackkillsball", "stackbouncesball", "balljoinsstack",
        "ballkillsstack", "ballbreaksstack", "balllinebreakstack", "balltetradnone",
        "tetradkillsball", "tetradbouncesball", "balljoinstetrad", "ballbreakstetrad",
        "ballkillstetrad", "balldropstetrad", "ballmovestetrad", "ballrotatestetrad"};
    for (const char* k : {"scoremarathon", "score2min", "score5min", "score10min"})
        for (int i = 0; i < 10; i++)
            keys.push_back(k);
    return keys;
}

// A written file: 78 lines "key = int" in order, scores with " : name" of
// one to five characters without white space.
::testing::AssertionResult is_whole_file(const std::string& contents)
{
    std::vector<std::string> lines = split_lines(contents);
    std::vector<std::string> keys = file_keys();
    if (lines.size() != 78)
        return ::testing::AssertionFailure() << lines.size() << " lines:\n" << contents;
    // The index is in range for both vectors because any count other than 78 has already returned.
    for (size_t i = 0; i < 78; i++) {
        const std::string& l = lines[i];
        std::string prefix = keys[i] + " = ";
        if (l.compare(0, prefix.size(), prefix) != 0)
            return ::testing::AssertionFailure() << "line " << i + 1 << ": " << l;
        std::string rest = l.substr(prefix.size());
        size_t used = 0;
        // stol throws when there is no number or when it does not fit a long; both count as a
        // malformed line, not as a crash of the test. On success used holds how many characters
        // the number took.
        try {
            std::stol(rest, &used);
        } catch (...) {
            return ::testing::AssertionFailure() << "line " << i + 1 << ": " << l;
        }
        // What is left is the text after the number: nothing on a setting line, and " : KLOB" or
        // the like on a score line.
        rest = rest.substr(used);
        if (i >= 38) {
            // Three characters of " : " plus a name of one to five give a length of 4 to 8. The
            // search for white space starts at 3 to pass over the separator's own spaces.
            if (rest.size() < 4 || rest.size() > 8 || rest.compare(0, 3, " : ") != 0 ||
                rest.find_first_of(" \t\r\v\f", 3) != std::string::npos)
                return ::testing::AssertionFailure() << "line " << i + 1 << ": " << l;
        } else if (!rest.empty()) {
            return ::testing::AssertionFailure() << "line " << i + 1 << ": " << l;
        }
    }
    return ::testing::AssertionSuccess();
}

// The exact bytes a default Option must write, spelled out by hand so that a changed default or a
// changed key order shows up as a difference.
std::string fresh_file()
{
    std::string s =
        "WARNING:_Edit_this_file_at_your_own_risk! = 0\n"
        "fullscreen = 1\nmusic = 1\nsoundfx = 1\nmarathon = 1\nlevel = 1\nspeed = 1\n"
        "junk = 0\npadplacement = 0\npadsize = 1\ntetspeedup = 1\nballspeedsup = 1\n"
        "randomrule = 0\nrulefrequency = 1\nvideobpp = 16\naudiobuffers = 4096\n"
        "audiofreq = 22050\nkeytetleft = 276\nkeytetright = 275\nkeytetdown = 274\n"
        "keytetcw = 273\nkeytetccw = 32\nballstacknone = 1\nstackkillsball = 1\n"
        "stackbouncesball = 1\nballjoinsstack = 1\nballkillsstack = 0\nballbreaksstack = 1\n"
        "balllinebreakstack = 1\nballtetradnone = 1\ntetradkillsball = 1\n"
        "tetradbouncesball = 1\nballjoinstetrad = 1\nballbreakstetrad = 1\n"
        "ballkillstetrad = 1\nballdropstetrad = 1\nballmovestetrad = 1\n"
        "ballrotatestetrad = 1\n";
    const char* names[10] = {"KLOB", "BALL", "STACK", "PONG", "BLOCK",
                             "PIECE", "LINE", "WELL", "DROP", "SPIN"};
    const char* keys[4] = {"scoremarathon", "score2min", "score5min", "score10min"};
    // The marathon table starts at 0 and the three timed ones at -9999999, so a negative score can
    // still enter a timed table but not the marathon one.
    for (int m = 0; m < 4; m++)
        for (int p = 0; p < 10; p++)
            s += std::string(keys[m]) + " = " + (m == 0 ? "0" : "-9999999") + " : " +
                 names[p] + "\n";
    return s;
}

// Everything the file carries, for comparing two objects.
std::string state_of(Option& o)
{
    std::ostringstream s;
    // Only the full-screen bit goes in, since it is the only video flag the file stores; with the
    // whole flag word, two objects that agree on everything saved could still compare as
    // different.
    s << "full " << ((o.GetVideoFlags() & SDL_FULLSCREEN) != 0) << " music " << o.GetMusic()
      << " fx " << o.GetSoundFx() << " marathon " << o.GetMarathon() << " level "
      << o.GetLevel() << " speed " << o.GetSpeed() << " junk " << o.GetJunk() << " place "
      << o.GetPadPlacement() << " size " << o.GetPadSize() << " tet " << o.GetTetSpeedUp()
      << " ball " << o.GetBallSpeedsUp() << " random " << o.GetRandomRule() << " freq "
      << o.GetRuleFrequency() << " bpp " << o.GetVideoBpp() << " buffers "
      << o.GetAudioBuffers() << " hz " << o.GetAudioFreq() << "\nkeys";
    for (int b = 0; b < 5; b++)
        s << " " << o.GetKey(b);
    s << "\nrules";
    // Eighteen codes stand for the sixteen rule keys of the file, because ballstacknone covers
    // both 1024 and 4096, and balltetradnone both 2048 and 8192.
    for (int code : {1024, 1025, 1026, 1027, 1028, 2048, 2049, 2050, 2051, 2052, 2053, 2054,
                     4096, 4097, 4098, 8192, 8193, 8194})
        s << " " << o.IsAllowed(code);
    for (int m = 0; m < 4; m++) {
        s << "\ntable " << m << ":";
        for (int p = 0; p < 10; p++)
            s << " " << o.highscores[m][p] << "/" << o.highscorenames[m][p];
    }
    return s.str();
}

// Joins the menu texts so that one comparison shows whether reading also refreshed what the player
// sees. It covers the text only, not the state of a line that GetState reports.
std::string all_menus(Option& o)
{
    return std::string(o.graphicsmenu.text) + "|" + o.rulesmenu.text + "|" +
           o.ballstackmenu.text + "|" + o.balltetradmenu.text + "|" + o.musicmenu.text + "|" +
           o.controlsmenu.text;
}

}  // namespace

TEST(OptionConfig, WritesTheSeventyEightLines)
{
    Option o;
    ASSERT_TRUE(o.WriteConfig());
    std::string written = read_file(CONFIG);
    EXPECT_EQ(written, fresh_file());
    EXPECT_TRUE(is_whole_file(written));
    // The listing must hold the settings file alone, so a temporary file that was created and not
    // renamed or removed fails here.
    EXPECT_EQ(directory_entries(), std::vector<std::string>{CONFIG}) << "no temporary file left";

    // Only the full-screen bit is written; other flags do not matter.
    o.SetVideoFlags(SDL_HWSURFACE | SDL_DOUBLEBUF);
    o.InsertScore(-5, "Zed", 1);
    ASSERT_TRUE(o.WriteConfig());
    std::vector<std::string> lines = split_lines(read_file(CONFIG));
    ASSERT_EQ(lines.size(), 78u);
    EXPECT_EQ(lines[1], "fullscreen = 0");
    EXPECT_EQ(lines[48], "score2min = -5 : Zed");
    EXPECT_EQ(lines[49], "score2min = -9999999 : KLOB");
}

TEST(OptionConfig, RoundTripGivesBackTheState)
{
    Option a;
    // Values away from the defaults matter here: a key that was dropped on writing or ignored on
    // reading would otherwise go unnoticed, since b starts out with the defaults.
    set_unusual(a);
    ASSERT_TRUE(a.WriteConfig());
    ASSERT_TRUE(is_whole_file(read_file(CONFIG)));

    Option b;
    ASSERT_TRUE(b.ReadConfig());
    EXPECT_EQ(state_of(b), state_of(a));
    EXPECT_EQ(all_menus(b), all_menus(a)) << "the menus show what was read";

    // Writing twice leaves the second content.
    a.SetSpeed(2);
    // 900 becomes the best marathon score, so the names that set_unusual put on top move down to
    // places 1 and 2. Reading the lines back must keep that order.
    a.InsertScore(900, "Gus", 0);
    ASSERT_TRUE(a.WriteConfig());
    Option c;
    ASSERT_TRUE(c.ReadConfig());
    EXPECT_EQ(state_of(c), state_of(a));
    EXPECT_EQ(c.GetHighScore(0, 0), 900);
    EXPECT_STREQ(c.highscorenames[0][1], "Ann");
    EXPECT_STREQ(c.highscorenames[0][2], "Bo");
}

// A saved Custom level brings marathon back on; the video and audio
// settings come back as saved at every level.
TEST(OptionConfig, LevelFourBringsMarathonBackAndKeepsTheDisplaySettings)
{
    for (int level : {0, 1, 3, 4}) {
        SCOPED_TRACE(level);
        Option a;
        // The level is set before the rest because choosing one changes other settings as well, as
        // the reader case with level = 0 shows.
        a.SetLevel(level);
        a.SetVideoFlags(0);
        a.SetVideoBpp(24);
        a.SetAudioBuffers(1024);
        a.SetAudioFreq(44100);
        // Comes after SetLevel so that the file says marathon = 0 even for level 4. That line
        // stands before the level line, and the object read back still has to end up with marathon
        // on at level 4.
        a.SetMarathon(false);
        a.SetSpeed(2);
        ASSERT_TRUE(a.WriteConfig());
        Option b;
        ASSERT_TRUE(b.ReadConfig());
        EXPECT_EQ(b.GetVideoFlags() & SDL_FULLSCREEN, 0u);
        EXPECT_EQ(b.GetVideoBpp(), 24);
        EXPECT_EQ(b.GetAudioBuffers(), 1024);
        EXPECT_EQ(b.GetAudioFreq(), 44100);
        EXPECT_EQ(b.GetMarathon(), level == 4);
        EXPECT_EQ(b.GetLevel(), level);
        EXPECT_EQ(b.GetSpeed(), 2);
        EXPECT_EQ(text_line(b.graphicsmenu.text, 1), "Full Screen       = OFF");
    }
}

TEST(OptionConfig, ReaderCases)
{
    // One reader case: before prepares the object, file is then read into it, and check looks at
    // the result. Both are plain function pointers, which lambdas convert to only as long as they
    // capture nothing.
    struct Case {
        const char* name;
        std::string file;
        void (*before)(Option&);
        void (*check)(Option&);
    };
    auto none = [](Option&) {};
    Case cases[] = {
        {"fullscreen off keeps the other flags", "fullscreen = 0\n",
         [](Option& o) { o.SetVideoFlags(SDL_FULLSCREEN | SDL_HWSURFACE); },
         [](Option& o) {
             // The comparison takes the whole flag word, so it fails if the hardware flag is lost
             // as well as if the full-screen bit stays.
             EXPECT_EQ(o.GetVideoFlags(), (unsigned)SDL_HWSURFACE);
             EXPECT_EQ(text_line(o.graphicsmenu.text, 1), "Full Screen       = OFF");
         }},
        {"fullscreen on keeps the other flags", "fullscreen = 1\n",
         [](Option& o) { o.SetVideoFlags(SDL_DOUBLEBUF); },
         [](Option& o) {
             EXPECT_EQ(o.GetVideoFlags(), (unsigned)(SDL_DOUBLEBUF | SDL_FULLSCREEN));
         }},
        {"out of range values are skipped",
         "level = 7\nspeed = 3\njunk = 3\npadplacement = 3\npadsize = 6\nrulefrequency = 8\n"
         "videobpp = 8\naudiobuffers = 256\naudiofreq = 11025\nmusic = 13\nmusic = -1\n"
         "level = -1\nsoundfx = 0\n",
         none,
         [](Option& o) {
             // Each refused value leaves the default in place: level 7 and level -1 both leave
             // level 1. A refused value does not stop the reading, which the soundfx line at the
             // very end proves.
             EXPECT_EQ(o.GetLevel(), 1);
             EXPECT_EQ(o.GetSpeed(), 1);
             EXPECT_EQ(o.GetJunk(), 0);
             EXPECT_EQ(o.GetPadPlacement(), 0);
             EXPECT_EQ(o.GetPadSize(), 1);
             EXPECT_EQ(o.GetRuleFrequency(), 1);
             EXPECT_EQ(o.GetVideoBpp(), 16);
             EXPECT_EQ(o.GetAudioBuffers(), 4096);
             EXPECT_EQ(o.GetAudioFreq(), 22050);
             EXPECT_EQ(o.GetMusic(), 1);
             EXPECT_FALSE(o.GetSoundFx()) << "reading went on past the skipped entries";
         }},
        {"every listed value is taken",
         "music = 12\nspeed = 2\njunk = 6\npadplacement = 2\npadsize = 5\nrulefrequency = 7\n"
         "videobpp = 24\naudiobuffers = 512\naudiofreq = 44100\nsoundfx = 7\nmarathon = 0\n"
         "tetspeedup = 0\nballspeedsup = -3\nrandomrule = 1\n",
         none,
         [](Option& o) {
             EXPECT_EQ(o.GetMusic(), 12);
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 6);
             EXPECT_EQ(o.GetPadPlacement(), 2);
             EXPECT_EQ(o.GetPadSize(), 5);
             EXPECT_EQ(o.GetRuleFrequency(), 7);
             EXPECT_EQ(o.GetVideoBpp(), 24);
             EXPECT_EQ(o.GetAudioBuffers(), 512);
             EXPECT_EQ(o.GetAudioFreq(), 44100);
             // On-off settings take any number other than zero as on: soundfx = 7 here, and
             // ballspeedsup = -3 below.
             EXPECT_TRUE(o.GetSoundFx());
             EXPECT_FALSE(o.GetMarathon());
             EXPECT_FALSE(o.GetTetSpeedUp());
             EXPECT_TRUE(o.GetBallSpeedsUp());
             EXPECT_TRUE(o.GetRandomRule());
             // The stored number is the position of a choice and not a count of lines: 7 shows as
             // 5 Lines in the menu.
             EXPECT_EQ(text_line(o.rulesmenu.text, 7), "New Rules Every         = 5 Lines");
         }},
        {"spaces around = are optional",
         "speed=2\njunk= 4\npadsize =3\nvideobpp    =    32\nmusic\t=\t5\n", none,
         [](Option& o) {
             // White space around the sign may be missing, repeated or a tab, and none of it
             // becomes part of the key or of the value.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 4);
             EXPECT_EQ(o.GetPadSize(), 3);
             EXPECT_EQ(o.GetVideoBpp(), 32);
             EXPECT_EQ(o.GetMusic(), 5);
         }},
        {"several entries on one line", "speed = 2 junk = 4 padsize=0\n", none,
         [](Option& o) {
             // A line end is only white space between entries, so three settings on one line read
             // like three lines, with or without spaces around the sign.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 4);
             EXPECT_EQ(o.GetPadSize(), 0);
         }},
        {"keys are compared exactly", "Speed = 2\nspeed  = 0\nspeedy = 2\n", none,
         [](Option& o) { EXPECT_EQ(o.GetSpeed(), 0); }},
        {"a word without = ends the reading",
         "speed = 2\nhello\njunk = 4\n",
         [](Option& o) { o.keys[0] = 'q'; },
         [](Option& o) {
             // After hello the reader needs an equals sign and meets the j of junk instead. It
             // stops there, so speed is taken and junk keeps 0.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 0);
             // The q was put into the keys array directly, past anything that updates the menu, so
             // seeing it here shows that the lines are rebuilt even when reading ends early.
             EXPECT_EQ(text_line(o.controlsmenu.text, 2), "Tetrad Move Left  = q")
                 << "the key lines are refreshed";
         }},
        {"a missing value ends the reading", "speed = 2\njunk = \npadsize = 4\n", none,
         [](Option& o) {
             // The search for the value runs on over the line end and meets the p of padsize. That
             // is no number, so the reading ends with padsize still at its default of 1.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 0);
             EXPECT_EQ(o.GetPadSize(), 1);
         }},
        {"a lone sign is no value", "speed = -\njunk = 4\n", none,
         [](Option& o) { EXPECT_EQ(o.GetJunk(), 0); }},
        {"signs", "speed = +2\njunk = -0\npadsize = -4\n", none,
         [](Option& o) {
             // A plus sign is accepted and -0 is plain 0. The -4 is read as a number and then
             // refused as out of range, which leaves the pad size at 1.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 0);
             EXPECT_EQ(o.GetPadSize(), 1);
         }},
        {"a line starting with = ends the reading", "speed = 2\n= 4\njunk = 4\n", none,
         [](Option& o) {
             // An equals sign with no word before it is an empty key. The reader ends there, so
             // the junk line below is not reached.
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetJunk(), 0);
         }},
        {"a seven-letter name is cut and its tail ends the reading",
         "scoremarathon = 500 : ABCDEFG\njunk = 4\n", none,
         [](Option& o) {
             // The name field takes five characters, ABCDE, and leaves FG. That becomes the next
             // key, is followed by junk where an equals sign has to be, and so ends the reading.
             EXPECT_EQ(o.GetHighScore(0, 0), 500);
             EXPECT_STREQ(o.highscorenames[0][0], "ABCDE");
             EXPECT_EQ(o.GetJunk(), 0);
         }},
        {"a score without a name takes the last name read",
         "scoremarathon = 5\nsoundfx = 0 : Abe\nscore2min = 7\nscoremarathon = 9 : Cy\n"
         "score5min = 3\n",
         none,
         [](Option& o) {
             // The last name read carries over from entry to entry, whatever key it came with. 5
             // comes before any name and gets an empty one; Abe, given on the soundfx line, goes
             // to the 7; Cy comes with the 9 and is used again for the 3. The 9 then stands above
             // the 5.
             EXPECT_EQ(o.GetHighScore(0, 0), 9);
             EXPECT_STREQ(o.highscorenames[0][0], "Cy");
             EXPECT_EQ(o.GetHighScore(0, 1), 5);
             EXPECT_STREQ(o.highscorenames[0][1], "");
             EXPECT_EQ(o.GetHighScore(1, 0), 7);
             EXPECT_STREQ(o.highscorenames[1][0], "Abe");
             EXPECT_EQ(o.GetHighScore(2, 0), 3);
             EXPECT_STREQ(o.highscorenames[2][0], "Cy");
             EXPECT_FALSE(o.GetSoundFx());
         }},
        {"a colon with nothing after it takes the next word as the name",
         "scoremarathon = 5 :\nspeed = 2\n", none,
         [](Option& o) {
             // The name may start on the next line, so speed, exactly five letters, is taken as
             // the name. What remains is "= 2", an entry with an empty key, and the reading ends
             // there.
             EXPECT_STREQ(o.highscorenames[0][0], "speed");
             EXPECT_EQ(o.GetSpeed(), 1) << "the '=' left over is no key";
         }},
        {"scores only enter above a strictly lower score",
         "scoremarathon = 0 : New\nscore10min = -9999999 : New\nscore10min = -9999998 : Up\n",
         none,
         [](Option& o) {
             // A score equal to the one in the table does not enter: 0 against 0 leaves KLOB on
             // top, and so does -9999999 in the ten-minute table. One point more, -9999998, takes
             // first place and moves KLOB to the second.
             EXPECT_STREQ(o.highscorenames[0][0], "KLOB");
             EXPECT_EQ(o.GetHighScore(3, 0), -9999998);
             EXPECT_STREQ(o.highscorenames[3][1], "KLOB");
         }},
        {"none keys set both codes", "ballstacknone = 0\nballtetradnone = 0\n", none,
         [](Option& o) {
             // One key switches off two codes: ballstacknone goes with 1024 and 4096,
             // balltetradnone with 2048 and 8192.
             EXPECT_FALSE(o.IsAllowed(1024));
             EXPECT_FALSE(o.IsAllowed(4096));
             EXPECT_FALSE(o.IsAllowed(2048));
             EXPECT_FALSE(o.IsAllowed(8192));
             EXPECT_EQ(text_line(o.ballstackmenu.text, 1), "No Reaction      = OFF");
             EXPECT_EQ(text_line(o.balltetradmenu.text, 1), "No Reaction      = OFF");
         }},
        {"rule keys", "ballkillsstack = 1\nballrotatestetrad = 0\nstackkillsball = 0\n"
         "tetradbouncesball = 0\nballjoinsstack = 0\n",
         none,
         [](Option& o) {
             // ballkillsstack is 0 by default and the other four keys are 1, so each line of this
             // case changes something and none passes merely by leaving the default.
             EXPECT_TRUE(o.IsAllowed(1027));
             EXPECT_FALSE(o.IsAllowed(2050));
             EXPECT_FALSE(o.IsAllowed(4098));
             EXPECT_FALSE(o.IsAllowed(8193));
             EXPECT_FALSE(o.IsAllowed(1028));
             EXPECT_EQ(text_line(o.balltetradmenu.text, 9), "Rotate Tetrad    = OFF");
         }},
        {"key bindings are stored unchecked",
         "keytetleft = 97\nkeytetright = -5\nkeytetdown = 2147483647\nkeytetcw = 0\n"
         "keytetccw = 100000\n",
         none,
         [](Option& o) {
             // 97 is the character code of a, which is how the menu names it. Codes without a
             // name, such as -5 and 100000, are kept as they are and shown as unknown key.
             EXPECT_EQ(o.GetKey(0), 97);
             EXPECT_EQ(o.GetKey(1), -5);
             EXPECT_EQ(o.GetKey(2), 2147483647);
             EXPECT_EQ(o.GetKey(3), 0);
             EXPECT_EQ(o.GetKey(4), 100000);
             EXPECT_EQ(text_line(o.controlsmenu.text, 2), "Tetrad Move Left  = a");
             EXPECT_EQ(text_line(o.controlsmenu.text, 3), "Tetrad Move Right = unknown key");
             EXPECT_EQ(text_line(o.controlsmenu.text, 6), "Tetrad Rotate CCW = unknown key");
         }},
        {"a key another binding holds is stored as read, not traded",
         "keytetleft = 97\nkeytetright = 97\nkeytetdown = 32\nkeytetcw = 276\n",
         none,
         [](Option& o) {
             // The defaults were left 276, right 275, down 274, cw 273, ccw 32.
             EXPECT_EQ(o.GetKey(0), 97);
             // Left and right now share 97, and down shares 32 with the default of
             // counterclockwise, which keeps it. If reading traded keys, the result would depend
             // on the order of the lines.
             EXPECT_EQ(o.GetKey(1), 97);
             EXPECT_EQ(o.GetKey(2), 32);
             EXPECT_EQ(o.GetKey(3), 276);
             EXPECT_EQ(o.GetKey(4), 32);
             EXPECT_EQ(text_line(o.controlsmenu.text, 2), "Tetrad Move Left  = a");
             EXPECT_EQ(text_line(o.controlsmenu.text, 3), "Tetrad Move Right = a");
             EXPECT_EQ(text_line(o.controlsmenu.text, 5), "Tetrad Rotate CW  = left");
         }},
        {"numbers beyond an int are read but not applied",
         "speed = 4294967298\nmusic = 4294967296\nfullscreen = 4294967296\n"
         "soundfx = -4294967296\nkeytetleft = 2147483648\nkeytetright = -2147483649\n"
         "keytetdown = -2147483648\nscoremarathon = 99999999999999999999999 : Max\n"
         "score2min = 7\njunk = 000000000000000000000000000000000000000000004\n",
         none,
         [](Option& o) {
             // 4294967298 is 2 to the 32nd plus 2. Cut down to 32 bits it would be 2, a valid
             // speed, so the default of 1 shows that the number was refused and not wrapped.
             EXPECT_EQ(o.GetSpeed(), 1);
             // 4294967296 would wrap to 0, which is a valid music setting and would also switch
             // full screen and sound off. All three must keep their defaults.
             EXPECT_EQ(o.GetMusic(), 1);
             EXPECT_TRUE(o.GetVideoFlags() & SDL_FULLSCREEN);
             EXPECT_TRUE(o.GetSoundFx());
             // 2147483648 and -2147483649 lie one step outside an int on either side, so both keys
             // keep their defaults.
             EXPECT_EQ(o.GetKey(0), 276);
             EXPECT_EQ(o.GetKey(1), 275);
             // The smallest int still fits and is stored. It is written as a subtraction because
             // 2147483648 by itself is not an int literal.
             EXPECT_EQ(o.GetKey(2), -2147483647 - 1);
             EXPECT_EQ(o.GetHighScore(0, 0), 0);
             EXPECT_EQ(o.GetHighScore(1, 0), 7);
             EXPECT_STREQ(o.highscorenames[1][0], "Max") << "the name was still read";
             // Size is judged by value and not by the number of digits: a long row of zeros before
             // the 4 still reads as 4.
             EXPECT_EQ(o.GetJunk(), 4);
         }},
        {"a key of 79 characters is read whole",
         std::string(79, 'k') + " = 1\nspeed = 2\n", none,
         [](Option& o) { EXPECT_EQ(o.GetSpeed(), 2); }},
        {"a key of 80 characters ends the reading",
         "junk = 2\n" + std::string(80, 'k') + " = 1\nspeed = 2\n", none,
         [](Option& o) {
             // Only 79 characters go into a key. The 80th k is left where an equals sign has to
             // be, so the reading ends; junk, read before it, stays applied.
             EXPECT_EQ(o.GetJunk(), 2);
             EXPECT_EQ(o.GetSpeed(), 1);
         }},
        {"a very long line ends the reading",
         "junk = 2\n" + std::string(100000, 'x') + "\nspeed = 2\n", none,
         [](Option& o) {
             EXPECT_EQ(o.GetJunk(), 2);
             EXPECT_EQ(o.GetSpeed(), 1);
         }},
        {"no final newline", "junk = 2\nspeed = 2", none,
         [](Option& o) {
             EXPECT_EQ(o.GetJunk(), 2);
             EXPECT_EQ(o.GetSpeed(), 2);
         }},
        {"no final newline after a name", "scoremarathon = 3 : Ida", none,
         [](Option& o) { EXPECT_STREQ(o.highscorenames[0][0], "Ida"); }},
        {"windows line ends", "junk = 2\r\nspeed = 2\r\nscoremarathon = 3 : Ida\r\n", none,
         [](Option& o) {
             EXPECT_EQ(o.GetJunk(), 2);
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_STREQ(o.highscorenames[0][0], "Ida");
         }},
        {"a zero byte ends a key as far as matching goes",
         std::string("speed\0xy = 2\n", 13), none,
         [](Option& o) { EXPECT_EQ(o.GetSpeed(), 2); }},
        {"the level comes first and later lines override it",
         "level = 0\nspeed = 2\nballkillsstack = 1\n", none,
         [](Option& o) {
             // Speed 2 and code 1027 come from the lines after the level. Pad placement 1 and the
             // switched-off 1024 appear nowhere in the file, so they come from level 0 itself.
             EXPECT_EQ(o.GetLevel(), 0);
             EXPECT_EQ(o.GetSpeed(), 2);
             EXPECT_EQ(o.GetPadPlacement(), 1);
             EXPECT_TRUE(o.IsAllowed(1027));
             EXPECT_FALSE(o.IsAllowed(1024));
             EXPECT_EQ(o.rulesmenu.GetState(2), MENU_DISABLED);
         }},
        {"the header line matches nothing", "WARNING:_Edit_this_file_at_your_own_risk! = 0\n",
         none, [](Option&) {}},
        {"empty file", "", none, [](Option&) {}},
        {"only white space", " \n\n\t \r\n", none, [](Option&) {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(CONFIG, c.file);
        Option o;
        c.before(o);
        // A second object gets the same preparation but reads nothing, so it shows what the state
        // has to be when a file contains nothing to apply.
        Option fresh;
        c.before(fresh);
        // Reading reports success for every case, including those that end early: the result tells
        // whether the file could be read, not whether it was understood to the end.
        EXPECT_TRUE(o.ReadConfig());
        c.check(o);
        // The empty and blank files and the header line have an empty check of their own. They are
        // tested here instead, by comparing the complete state with the object that read nothing.
        if (c.file.find_first_not_of(" \n\t\r") == std::string::npos ||
            c.file.compare(0, 7, "WARNING") == 0) {
            EXPECT_EQ(state_of(o), state_of(fresh));
        }
    }
}

TEST(OptionConfig, MissingOrUnreadableFile)
{
    Option o;
    std::string before = state_of(o);
    // A missing file gives false, unlike an empty one, which reads as true; the object stays as it
    // was in both cases.
    EXPECT_FALSE(o.ReadConfig()) << "no file";
    EXPECT_EQ(state_of(o), before);

    // On Linux fopen can open a directory for reading and only the read itself fails, so a reader
    // that tests the open alone would take this for an empty file.
    ASSERT_EQ(mkdir(CONFIG, 0755), 0);
    EXPECT_FALSE(o.ReadConfig()) << "a directory";
    EXPECT_EQ(state_of(o), before);
}

// The reader takes entries exactly as the C library's scanf does with the
// key written as a set that stops at '='.
TEST(OptionConfig, EntriesMatchTheCLibraryScanner)
{
    // Pieces picked to collide: valid keys and signs, incomplete numbers, names over five letters,
    // a zero byte, bytes above 127 and each kind of white space. Put together at random they often
    // form nearly valid entries, which plain random bytes seldom do.
    const std::vector<std::string> pieces = {
        "speed", "junk", "scoremarathon", "k", "=", " = ", "=", ":", " : ", " ", "\n", "\t",
        "\r\n", "0", "12", "-3", "+4", "-", "+", "007", "Abe", "ABCDEFGH", "x:y", "a=b",
        "\xff\xfe", std::string(1, '\0'), "\v", "\f", "  ", "99", "2147483647",
    };
    std::mt19937 gen(20240601);
    for (int round = 0; round < 3000; round++) {
        std::string input;
        int n = gen() % 40 + 1;
        for (int i = 0; i < n; i++) {
            // One number past the last piece selects a run of 1 to 100 equal letters, which can
            // cross the limit of 79 characters for a key.
            size_t p = gen() % (pieces.size() + 1);
            if (p == pieces.size())
                input += std::string(gen() % 100 + 1, 'a' + gen() % 26);
            else
                input += pieces[p];
        }
        // Two streams over the same bytes, each with its own position. At least one nonempty piece
        // was added, so the size is never zero, a size that not every fmemopen accepts.
        FILE* mine = fmemopen(&input[0], input.size(), "r");
        FILE* libc = fmemopen(&input[0], input.size(), "r");
        ASSERT_TRUE(mine && libc);
        // Both streams move on entry by entry without being set back, so a character too many or
        // too few taken in one entry shows up as a difference in a later one.
        for (int entry = 0;; entry++) {
            ConfigEntry e;
            int got = scan_config_entry(mine, &e);
            char key[80] = "", name[6] = "";
            int value = 0;
            // The result counts the fields stored: 3 with a name, 2 without, less when the key or
            // the value is missing. The white space at the end of the format also consumes blank
            // lines before the next entry.
            int want = fscanf(libc, " %79[^ \t\n\v\f\r=] = %d : %5s\n", key, &value, name);
            SCOPED_TRACE(testing::Message() << "round " << round << " entry " << entry);
            // Below 2 the exact number does not matter, since end of file, no key and no value all
            // mean that there is no further entry.
            ASSERT_EQ(got < 2, want < 2) << got << " vs " << want;
            if (want < 2)
                break;
            ASSERT_EQ(got, want);
            // Comparing strlen + 1 bytes includes the terminator, so a longer key in e.key fails.
            // For a key with a zero byte inside, only the part up to that byte is compared.
            ASSERT_EQ(memcmp(e.key, key, strlen(key) + 1), 0);
            // Beyond an int, scanf's value is undefined; only the position counts.
            if (e.fits) {
                ASSERT_EQ(e.value, value);
            }
            // With a result of 2 no name was read in this entry, so e.name is left out of the
            // comparison.
            if (want == 3) {
                ASSERT_EQ(memcmp(e.name, name, strlen(name) + 1), 0);
            }
        }
        fclose(mine);
        fclose(libc);
    }
}

// Random bytes and damaged copies of a real file: the reader stores only
// listed values, and whatever it read is written back as a whole file that
// reads back the same.
TEST(OptionConfig, DamagedAndRandomFiles)
{
    Option source;
    set_unusual(source);
    ASSERT_TRUE(source.WriteConfig());
    const std::string valid = read_file(CONFIG);
    const char* alphabet = " \n\t=:-+0123456789abcdefghijklmnopqrstuvwxyz_\r\xff";

    std::mt19937 gen(77);
    for (int round = 0; round < 400; round++) {
        std::string input;
        // A quarter of the rounds uses raw bytes, a quarter the file's own characters, and half a
        // damaged valid file, which gets much further into the reader than noise does.
        switch (round % 4) {
        case 0:  // raw bytes
            for (int i = 0, n = gen() % 3000; i < n; i++)
                input += (char)(gen() & 0xff);
            break;
        case 1:  // bytes from the file's alphabet
            for (int i = 0, n = gen() % 3000; i < n; i++)
                input += alphabet[gen() % strlen(alphabet)];
            break;
        default:  // mutations of the valid file
            input = valid;
            // One to twelve edits are made one after another. The loop also stops once the text is
            // empty, because the position is taken modulo its size and that must not be zero.
            for (int i = 0, n = gen() % 12 + 1; i < n && !input.empty(); i++) {
                size_t at = gen() % input.size();
                switch (gen() % 5) {
                case 0: input[at] = (char)(gen() & 0xff); break;
                case 1: input.erase(at, gen() % 20); break;
                // Inserts up to 119 copies of one of the first ten characters of the alphabet:
                // white space, the signs = : - + and the digits 0 to 2.
                case 2: input.insert(at, std::string(gen() % 120, alphabet[gen() % 10])); break;
                case 3:
                    // The product can reach about 400 million million, far outside an int, and it
                    // lands anywhere, also in the middle of a key or of another number.
                    input.insert(at, std::to_string((long long)(gen() % 4000000000u) *
                                                    (gen() % 100000) * (gen() % 2 ? -1 : 1)));
                    break;
                // Cuts the file off at a random place, as when only part of it had been written.
                default: input.resize(at); break;
                }
            }
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        write_file(CONFIG, input);
        Option o;
        // No content makes ReadConfig fail; damage can only decide how much is applied. The checks
        // below then hold each setting to its listed values, whatever number stood in the file.
        ASSERT_TRUE(o.ReadConfig());
        EXPECT_TRUE(o.GetLevel() >= 0 && o.GetLevel() <= 4);
        EXPECT_TRUE(o.GetSpeed() >= 0 && o.GetSpeed() <= 2);
        EXPECT_TRUE(o.GetJunk() == 0 || o.GetJunk() == 2 || o.GetJunk() == 4 || o.GetJunk() == 6);
        EXPECT_TRUE(o.GetPadPlacement() >= 0 && o.GetPadPlacement() <= 2);
        EXPECT_TRUE(o.GetPadSize() >= 0 && o.GetPadSize() <= 5);
        EXPECT_TRUE(o.GetRuleFrequency() >= 0 && o.GetRuleFrequency() <= 7);
        EXPECT_TRUE(o.GetMusic() >= 0 && o.GetMusic() <= 12);
        EXPECT_TRUE(o.GetVideoBpp() == 16 || o.GetVideoBpp() == 24 || o.GetVideoBpp() == 32);
        EXPECT_TRUE(o.GetAudioFreq() == 22050 || o.GetAudioFreq() == 44100);
        EXPECT_TRUE(o.GetAudioBuffers() == 512 || o.GetAudioBuffers() == 1024 ||
                    o.GetAudioBuffers() == 2048 || o.GetAudioBuffers() == 4096);
        for (int m = 0; m < 4; m++)
            for (int p = 0; p < 10; p++) {
                // The bound of 6 keeps a name without a terminator from being read beyond its end;
                // it would count as 6 and fail.
                EXPECT_LE(strnlen(o.highscorenames[m][p], 6), 5u);
                if (p > 0) {
                    // Lines out of order or with altered scores must still give a table sorted
                    // from the best down, with equal scores allowed.
                    EXPECT_GE(o.highscores[m][p - 1], o.highscores[m][p]);
                }
            }

        ASSERT_TRUE(o.WriteConfig());
        std::string first = read_file(CONFIG);
        ASSERT_TRUE(is_whole_file(first));
        // Write, read and write again: the second file must equal the first, so whatever was
        // accepted from the damaged input can be saved without changing further.
        Option again;
        ASSERT_TRUE(again.ReadConfig());
        ASSERT_TRUE(again.WriteConfig());
        std::string second = read_file(CONFIG);
        if (o.GetLevel() == 4) {
            // A saved Custom level turns marathon back on.
            std::vector<std::string> a = split_lines(first), b = split_lines(second);
            a[4] = b[4] = "";
            EXPECT_EQ(a, b);
        } else {
            EXPECT_EQ(first, second);
        }
        // An EXPECT that fails does not leave the test, so this stops after the first bad round
        // and spares the log hundreds of repeated failures.
        if (HasFailure())
            return;
    }
}

TEST(OptionConfig, NamesThatWouldBreakTheFileAreWrittenAsOneWord)
{
    Option o;
    // An empty name or one with white space would break up the entry when read back: for the empty
    // one, the reader would take the next line's key as the name.
    o.InsertScore(30, "", 0);
    o.InsertScore(20, "A B", 0);
    o.InsertScore(10, "\t", 0);
    ASSERT_TRUE(o.WriteConfig());
    std::string written = read_file(CONFIG);
    ASSERT_TRUE(is_whole_file(written));
    std::vector<std::string> lines = split_lines(written);
    EXPECT_EQ(lines[38], "scoremarathon = 30 : _");
    EXPECT_EQ(lines[39], "scoremarathon = 20 : A_B");
    EXPECT_EQ(lines[40], "scoremarathon = 10 : _");
    Option b;
    ASSERT_TRUE(b.ReadConfig());
    EXPECT_EQ(b.GetMarathon(), o.GetMarathon());
    EXPECT_EQ(b.GetHighScore(0, 0), 30);
    // The three new scores are all above 0 and push the first KLOB down to place 3. Finding it
    // there shows that none of the odd names ended the reading early.
    EXPECT_EQ(b.GetHighScore(0, 3), 0);
    EXPECT_STREQ(b.highscorenames[0][3], "KLOB");
    // The names in memory stay as they were given.
    EXPECT_STREQ(o.highscorenames[0][0], "");
    // The underscore goes into the file only, so saving must not alter the names in the object.
    EXPECT_STREQ(o.highscorenames[0][1], "A B");
}

TEST(OptionConfig, FailedWritesKeepThePreviousFile)
{
    // A directory where the file should be.
    {
        Option o;
        ASSERT_EQ(mkdir(CONFIG, 0755), 0);
        EXPECT_FALSE(o.WriteConfig());
        struct stat st;
        ASSERT_EQ(stat(CONFIG, &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(directory_entries(), std::vector<std::string>{CONFIG});
        // Clears the name again: the next block expects an empty directory, and the one after it
        // has to write a real file here.
        rmdir(CONFIG);
    }
    // A directory that does not exist.
    {
        Option o;
        // The field holds a string from malloc, so it is freed before a strdup copy takes its
        // place; overwriting the pointer alone would leak it.
        free(o.configfile);
        o.configfile = strdup("no-such-dir/klob-config");
        EXPECT_FALSE(o.WriteConfig());
        EXPECT_TRUE(directory_entries().empty());
    }
    // A write that runs out of room: the file size limit stands in for a
    // full card, in a process of its own so the limit stays there.
    {
        Option o;
        ASSERT_TRUE(o.WriteConfig());
        const std::string previous = read_file(CONFIG);
        // Makes sure that the file to be preserved is complete and known before the failing write;
        // otherwise the comparison at the end could match something already broken.
        ASSERT_EQ(previous, fresh_file());
        pid_t pid = start_program({KLOB_TEST_HELPER, "write-beyond-limit", "200"});
        ASSERT_GE(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Going over a file size limit raises SIGXFSZ, which by default ends the process. The
        // helper has to exit by itself, so a death by signal is not mistaken for a reported error.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a short write must be reported";
        EXPECT_EQ(read_file(CONFIG), previous);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{CONFIG});
    }
}

TEST(OptionConfig, NewFileGetsTheUsualModeAndAnOldFileKeepsItsMode)
{
    // The mode of a new file depends on the mask, so it is fixed for the test: 0666 without the
    // bits of 022 gives 0644. The old mask is put back at the end for whatever runs later in this
    // process.
    mode_t mask = umask(022);
    Option o;
    ASSERT_TRUE(o.WriteConfig());
    struct stat st;
    ASSERT_EQ(stat(CONFIG, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // The second write must give 0600 and not 0644 again. A save that renames a new file over the
    // old one has to carry the mode across for this to hold.
    ASSERT_EQ(chmod(CONFIG, 0600), 0);
    ASSERT_TRUE(o.WriteConfig());
    ASSERT_EQ(stat(CONFIG, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    umask(mask);
}

// A configuration file kept elsewhere through a link is written there, and
// the link stays.
TEST(OptionConfig, WritesThroughALink)
{
    ASSERT_EQ(mkdir("card", 0755), 0);
    ASSERT_TRUE(write_file("card/real", "old\n"));
    ASSERT_EQ(symlink("card/real", CONFIG), 0);
    Option o;
    ASSERT_TRUE(o.WriteConfig());
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. Renaming a new file onto this
    // name would replace the link with a plain file and leave card/real with its old text.
    ASSERT_EQ(lstat(CONFIG, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file("card/real"), fresh_file());
    EXPECT_EQ(directory_entries(), (std::vector<std::string>{"card", CONFIG}));
}

// A file its user may not write stays as it is and the write reports
// failure. Root may write anything, so the check runs as another user.
TEST(OptionConfig, ReadOnlyFileIsNotReplaced)
{
    ASSERT_TRUE(write_file(CONFIG, "old\n"));
    ASSERT_EQ(chmod(CONFIG, 0444), 0);
    // Anyone may create and rename files in this directory, so replacing the read-only file by a
    // rename would be permitted by the system. The refusal has to come from looking at the mode of
    // the file itself.
    ASSERT_EQ(chmod(".", 0777), 0);
    pid_t pid = start_program({KLOB_TEST_HELPER, "write-as-nobody"});
    ASSERT_GE(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit status 0 means that the helper saw WriteConfig fail, as expected.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report failure";
    EXPECT_EQ(read_file(CONFIG), "old\n");
    EXPECT_EQ(directory_entries(), std::vector<std::string>{CONFIG});
}

// A writer killed at any moment leaves one of the files it wrote, whole.
TEST(OptionConfig, KilledWriterLeavesAWholeFile)
{
    Option a, b;
    set_unusual(b);
    ASSERT_TRUE(b.WriteConfig());
    const std::string fileB = read_file(CONFIG);
    // Writing a last leaves a whole file in place, so a writer killed before its first save
    // finishes still leaves one of the two known contents.
    ASSERT_TRUE(a.WriteConfig());
    const std::string fileA = read_file(CONFIG);
    // If both contents were equal, the later choice between a and b would prove nothing.
    ASSERT_NE(fileA, fileB);

    std::mt19937 gen(4242);
    int interrupted = 0;
    for (int round = 0; round < 150; round++) {
        // The writer, a process of its own, sends a byte on the pipe and
        // then writes the settings of b and of a in turn.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // The helper is to inherit the write end, whose number it gets as text, but not the read
        // end, so that one is closed when the program starts.
        ASSERT_EQ(fcntl(ready[0], F_SETFD, FD_CLOEXEC), 0);
        pid_t pid = start_program(
            {KLOB_TEST_HELPER, "write-until-killed", std::to_string(ready[1])});
        ASSERT_GE(pid, 0);
        // With this copy closed, the helper holds the only write end. If it dies before sending
        // its byte, the read below returns 0 and the test fails instead of waiting forever.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // A pause of 0 to 2999 microseconds, counted from the byte that says the writer is
        // running, so the kill falls at a different point of a save from round to round.
        struct timespec pause = {0, (long)(gen() % 3000) * 1000};
        nanosleep(&pause, nullptr);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Exiting before the kill means that a save went wrong in the helper, and the round would
        // then show nothing about interruption.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        std::string now = read_file(CONFIG);
        ASSERT_TRUE(now == fileA || now == fileB) << "round " << round << ":\n" << now;
        Option reader;
        ASSERT_TRUE(reader.ReadConfig());
        EXPECT_EQ(state_of(reader), state_of(now == fileA ? a : b));

        // A killed write leaves its temporary file behind, which is just
        // what the removal of stale saves takes once it is old enough.
        std::vector<std::string> left = directory_entries();
        // The listing includes the settings file, so one less is the number of temporary files.
        // Each round removes its own, so they do not add up over the rounds.
        interrupted += (int)left.size() - 1;
        EXPECT_EQ(remove_stale_saves(CONFIG, time(nullptr), 60), 0) << "all of them fresh";
        // Passing a time 61 seconds ahead makes the files look older than the limit of 60 without
        // waiting. The result must count every one of them, and the settings file itself has to
        // stay.
        EXPECT_EQ(remove_stale_saves(CONFIG, time(nullptr) + 61, 60), (int)left.size() - 1);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{CONFIG});
    }
    // Printed and not checked, because how often a kill lands inside a save depends on the speed
    // of the machine.
    printf("writes interrupted between creating and renaming: %d of 150\n", interrupted);
}
