// The scraps that saves cut short leave beside klob-config, and their
// removal at start-up: only files of the writer's own pattern that have not
// been touched for the given time go.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "harness.h"
#include "option/option.h"

namespace {

const time_t NOW = 1700000000;
const int AGE = 60;

// A file whose last change is ago seconds before NOW.
void file_aged(const std::string& path, time_t ago)
{
    ASSERT_TRUE(write_file(path, "scrap\n"));
    struct timeval times[2] = {{NOW - ago, 0}, {NOW - ago, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(StaleSaves, OnlyOldFilesOfTheWritersPatternGo)
{
    const struct {
        const char* name;
        time_t ago;
        bool goes;
    } files[] = {
        {"klob-config", 3600, false},
        {"klob-config.Ab3xY9", 61, true},
        {"klob-config.000000", 86400, true},
        {"klob-config.zzzzzz", 60, false},     // a minute is not more than a minute
        {"klob-config.q1W2e3", 5, false},      // a save that may still be going
        {"klob-config.ab12", 3600, false},     // too short
        {"klob-config.abc1234", 3600, false},  // too long
        {"klob-config.ab-12_", 3600, false},   // not mkstemp's letters
        {"klob-config.ab\xc3\xa9" "cd", 3600, false},
        {"klob-configXabc123", 3600, false},
        {"klob-config.abc123.bak", 3600, false},
        {"Klob-config.abc123", 3600, false},
        {"other.abc123", 3600, false},
        {".klob-config.abc123", 3600, false},
    };
    for (const auto& f : files)
        file_aged(f.name, f.ago);
    ASSERT_EQ(mkdir("klob-config.dir123", 0755), 0);
    ASSERT_EQ(symlink("klob-config", "klob-config.lnk123"), 0);
    struct timeval old[2] = {{NOW - 3600, 0}, {NOW - 3600, 0}};
    ASSERT_EQ(utimes("klob-config.dir123", old), 0);
    ASSERT_EQ(lutimes("klob-config.lnk123", old), 0);

    int expected = 0;
    for (const auto& f : files)
        expected += f.goes;
    EXPECT_EQ(remove_stale_saves("./klob-config", NOW, AGE), expected);
    for (const auto& f : files)
        EXPECT_EQ(exists(f.name), !f.goes) << f.name;
    EXPECT_TRUE(exists("klob-config.dir123")) << "a directory stays";
    EXPECT_TRUE(exists("klob-config.lnk123")) << "a link stays";
    EXPECT_EQ(read_file("klob-config"), "scrap\n");
    EXPECT_EQ(remove_stale_saves("./klob-config", NOW, AGE), 0) << "nothing more the second time";
}

// A configuration file reached through a link is saved beside its target,
// so that is where its scraps are; a path without a directory is the
// working directory.
TEST(StaleSaves, TheScrapsAreLookedForBesideTheFileTheSaveReplaces)
{
    ASSERT_EQ(mkdir("card", 0755), 0);
    file_aged("card/real", 3600);
    file_aged("card/real.abc123", 3600);
    file_aged("card/klob-config.abc123", 3600);
    file_aged("klob-config.def456", 3600);
    ASSERT_EQ(symlink("card/real", "klob-config"), 0);
    EXPECT_EQ(remove_stale_saves("klob-config", NOW, AGE), 1);
    EXPECT_FALSE(exists("card/real.abc123"));
    EXPECT_TRUE(exists("card/klob-config.abc123"));
    EXPECT_TRUE(exists("klob-config.def456")) << "not where this file is saved";

    ASSERT_EQ(unlink("klob-config"), 0);
    EXPECT_EQ(remove_stale_saves("klob-config", NOW, AGE), 1) << "no file yet, no link";
    EXPECT_FALSE(exists("klob-config.def456"));
    EXPECT_EQ(remove_stale_saves("no-such-dir/klob-config", NOW, AGE), 0);
    EXPECT_EQ(remove_stale_saves(nullptr, NOW, AGE), 0);
}
