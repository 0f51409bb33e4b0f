/*
 * Pins down how the four ten-place score tables of an Option fill, order and print. The tests
 * insert with InsertScore, then look at the result both through GetHighScore and directly in
 * highscores and highscorenames, which are indexed by mode and then place, with place 0 the best.
 * GetHighScoreText turns one table into text inside the object's own buffer. Each test builds a
 * new Option, but within a test the insertions build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>

#include <string>
#include <vector>

#include "harness.h"
#include "option/option.h"

TEST(OptionScores, DefaultTables)
{
    Option o;
    for (int m = 0; m < 4; m++)
        for (int p = 0; p < 10; p++) {
            EXPECT_EQ(o.GetHighScore(m, p), m == 0 ? 0 : -9999999);
            const char* name = o.highscorenames[m][p];
            // The limit of 6 makes a name without a terminator fail the check for 5 instead of
            // reading on.
            size_t len = strnlen(name, 6);
            EXPECT_GE(len, 1u);
            EXPECT_LE(len, 5u);
            for (size_t i = 0; i < len; i++)
                EXPECT_FALSE(isspace((unsigned char)name[i]));
            EXPECT_STREQ(name, o.highscorenames[0][p]) << "the same names in every table";
        }
}

TEST(OptionScores, InsertionOrder)
{
    Option o;
    // Copies, because the insertions below overwrite these places of the table.
    std::string lastDefault = o.highscorenames[0][9];
    std::string firstDefault = o.highscorenames[0][0];

    // A score has to be greater than a place to take it, so 0 cannot enter ten zeros.
    EXPECT_FALSE(o.InsertScore(0, "Zero", 0)) << "equal to every place";
    EXPECT_TRUE(o.InsertScore(1, "One", 0));
    EXPECT_EQ(o.GetHighScore(0, 0), 1);
    EXPECT_STREQ(o.highscorenames[0][0], "One");
    EXPECT_EQ(std::string(o.highscorenames[0][1]), firstDefault) << "defaults move down";
    // This works because the tenth default name differs from the nine that move down.
    for (int p = 1; p < 10; p++)
        EXPECT_NE(std::string(o.highscorenames[0][p]), lastDefault) << "place 9 is dropped";

    EXPECT_TRUE(o.InsertScore(500, "First", 0));
    EXPECT_TRUE(o.InsertScore(500, "Secnd", 0));
    EXPECT_TRUE(o.InsertScore(700, "Top", 0));
    EXPECT_TRUE(o.InsertScore(500, "Third", 0));
    const char* expect[] = {"Top", "First", "Secnd", "Third", "One"};
    const int scores[] = {700, 500, 500, 500, 1};
    for (int p = 0; p < 5; p++) {
        EXPECT_STREQ(o.highscorenames[0][p], expect[p]) << p;
        EXPECT_EQ(o.GetHighScore(0, p), scores[p]) << p;
    }
    // Five scores have entered by now, so places 5 to 9 still hold default zeros.
    EXPECT_EQ(o.GetHighScore(0, 9), 0);

    // Fill the table; a score equal to the tenth does not enter.
    for (int i = 0; i < 10; i++)
        o.InsertScore(1000 + i, "Fill", 0);
    // The scores 1000 to 1009 fill the table, with 1009 in place 0 and 1000 in place 9.
    EXPECT_EQ(o.GetHighScore(0, 9), 1000);
    EXPECT_FALSE(o.InsertScore(1000, "Tie", 0));
    EXPECT_FALSE(o.InsertScore(-5, "Neg", 0));
    // 1001 beats the 1000 in place 9 and pushes it out, but stops below the 1001 already in place
    // 8.
    EXPECT_TRUE(o.InsertScore(1001, "Tie", 0));
    EXPECT_STREQ(o.highscorenames[0][8], "Fill") << "an equal score goes below";
    EXPECT_STREQ(o.highscorenames[0][9], "Tie");
    EXPECT_EQ(o.GetHighScore(0, 9), 1001);

    // Timed tables take negative scores above their defaults; modes stay apart.
    EXPECT_TRUE(o.InsertScore(-100, "Neg", 2));
    EXPECT_EQ(o.GetHighScore(2, 0), -100);
    EXPECT_EQ(o.GetHighScore(2, 1), -9999999);
    EXPECT_EQ(o.GetHighScore(1, 0), -9999999);
    EXPECT_EQ(o.GetHighScore(3, 0), -9999999);
    EXPECT_FALSE(o.InsertScore(-9999999, "Low", 3));
    EXPECT_FALSE(o.InsertScore(-20000000, "Low", 3));
}

TEST(OptionScores, NamesAreCutToFiveCharacters)
{
    Option o;
    o.InsertScore(10, "Abcdefgh", 1);
    EXPECT_STREQ(o.highscorenames[1][0], "Abcde");
    char buffer[6] = "Xy";
    o.InsertScore(20, buffer, 1);
    strcpy(buffer, "Qq");
    EXPECT_STREQ(o.highscorenames[1][0], "Xy") << "the table keeps its own copy";
    EXPECT_STREQ(o.highscorenames[1][1], "Abcde");
}

TEST(OptionScores, ModesAndPlacesOutsideTheTablesTouchNothing)
{
    Option o;
    // The length is given, so the zero bytes inside the scores are compared too.
    std::string before(reinterpret_cast<char*>(o.highscores), sizeof(o.highscores));
    for (int mode : {-1, 4, 100})
        EXPECT_FALSE(o.InsertScore(5, "Bad", mode));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(o.highscores), sizeof(o.highscores)), before);
    EXPECT_EQ(o.GetHighScore(4, 0), 0);
    EXPECT_EQ(o.GetHighScore(0, 10), 0);
    EXPECT_EQ(o.GetHighScore(-1, -1), 0);
}

TEST(OptionScores, TableText)
{
    Option o;
    EXPECT_STREQ(o.highscoretext, "  High Scores");

    const char* headings[] = {" Marathon Mode", " 2 Minute Mode", " 5 Minute Mode",
                              "10 Minute  Mode"};
    for (int m = 0; m < 4; m++) {
        SCOPED_TRACE(m);
        // Every mode is written into the same buffer, so the lines are copied out before the next
        // call.
        char* text = o.GetHighScoreText(m);
        EXPECT_EQ(text, o.highscoretext);
        std::vector<std::string> lines = split_lines(text);
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(text[strlen(text) - 1], '\n');
        EXPECT_EQ(lines[0], "  High Scores");
        EXPECT_EQ(lines[1], headings[m]);
        EXPECT_EQ(lines[2], "");
        for (int p = 0; p < 10; p++)
            EXPECT_EQ(lines[3 + p], std::string(m == 0 ? "00000000" : "-9999999") + "  " +
                                        o.highscorenames[m][p]);
    }

    // Scores are padded with zeros to eight characters, the sign included: 42 gives 00000042 and
    // -7 gives -0000007. Longer ones are not cut.
    o.InsertScore(42, "Ann", 0);
    o.InsertScore(123456789, "Big", 0);
    o.InsertScore(-7, "Neg", 1);
    o.InsertScore(2147483647, "Max", 1);
    std::vector<std::string> lines = split_lines(o.GetHighScoreText(0));
    EXPECT_EQ(lines[3], "123456789  Big");
    EXPECT_EQ(lines[4], "00000042  Ann");
    lines = split_lines(o.GetHighScoreText(1));
    EXPECT_EQ(lines[3], "2147483647  Max");
    EXPECT_EQ(lines[4], "-0000007  Neg");

    // Longest possible text: eleven-character scores and five-letter names.
    for (int p = 0; p < 10; p++) {
        // Written straight into the table; the last, -2000000009, still fits an int.
        o.highscores[3][p] = -2000000000 - p;
        strcpy(o.highscorenames[3][p], "Wwwww");
    }
    char* text = o.GetHighScoreText(3);
    EXPECT_LT(strlen(text), sizeof(o.highscoretext));
    lines = split_lines(text);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[12], "-2000000009  Wwwww");
}
