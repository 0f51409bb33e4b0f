// One game per settings folder, with real processes: a second start there
// is refused and touches nothing of the first's, a killed game keeps nobody
// out, a replay is not held back, and a folder that cannot be locked is
// played all the same.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "game_process.h"
#include "harness.h"
#include "option/option.h"
#include "platform/lock.h"

namespace {

const char KEPT[] = KLOB_SOURCE_DIR "/tests/replays/timed-2min.klobrec";

// The settings folder: a klob-config and the media.
std::string make_folder()
{
    std::filesystem::create_directory("folder");
    write_file("folder/klob-config", "fullscreen = 0\n");
    std::filesystem::create_directory_symlink(KLOB_MEDIA_DIR, "folder/media");
    return std::filesystem::absolute("folder").string();
}

// Each file of a folder with its inode: a file written anew (a save, a
// recording taking the last one's place) has another.
std::map<std::string, ino_t> files_of(const std::string& dir)
{
    std::map<std::string, ino_t> out;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        struct stat st;
        if (lstat(entry.path().c_str(), &st) == 0)
            out[entry.path().filename().string()] = st.st_ino;
    }
    return out;
}

bool wait_for_file(const std::string& path)
{
    for (int i = 0; i < 3000; i++) {
        if (std::filesystem::exists(path))
            return true;
        usleep(10 * 1000);
    }
    return false;
}

}  // namespace

TEST(FolderLock, ASecondGameInTheFolderIsRefusedAndTouchesNothing)
{
    std::string folder = make_folder();
    GameProcess first({}, folder, "first");
    ASSERT_TRUE(first.WaitFor("Starting Loop")) << first.Out() << first.Err();
    ASSERT_TRUE(wait_for_file(folder + "/last-session.klobrec"));
    std::map<std::string, ino_t> before = files_of(folder);
    std::string config = read_file(folder + "/klob-config");

    GameProcess second({}, folder, "second");
    EXPECT_EQ(second.Wait(15000), 1) << second.Out() << second.Err();
    EXPECT_NE(second.Err().find("klob: KLOB is already running in " + folder + " (process " +
                                std::to_string(first.Pid()) + ")"),
              std::string::npos)
        << second.Err();
    EXPECT_EQ(second.Out(), "") << "the second game started";
    EXPECT_EQ(files_of(folder), before);
    EXPECT_EQ(read_file(folder + "/klob-config"), config);

    // Replays do not lock.
    GameProcess replay({"--replay", KEPT, "--dump-at", "0"}, folder, "replay");
    EXPECT_EQ(replay.Wait(60000), 0) << replay.Err();

    first.Signal(SIGTERM);
    ASSERT_EQ(first.Wait(30000), 0) << first.Out();
    GameProcess check({"--replay", "last-session.klobrec", "--check"}, folder, "check");
    EXPECT_EQ(check.Wait(60000), 0) << check.Out() << check.Err();
    EXPECT_NE(check.Out().find("in step: "), std::string::npos) << check.Out();
    // A clean exit takes its lock file away.
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + LOCK_FILE));
}

TEST(FolderLock, AKilledGameKeepsNobodyOut)
{
    std::string folder = make_folder();
    {
        GameProcess killed({}, folder, "killed");
        ASSERT_TRUE(killed.WaitFor("Starting Loop")) << killed.Out() << killed.Err();
        killed.Signal(SIGKILL);
        ASSERT_EQ(killed.Wait(10000), -SIGKILL);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + LOCK_FILE)) << "left by the killed game";
    GameProcess next({}, folder, "next");
    ASSERT_TRUE(next.WaitFor("Starting Loop")) << next.Out() << next.Err();
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(30000), 0);
    EXPECT_EQ(next.Err(), "");
}

TEST(FolderLock, AFolderThatCannotBeLockedIsPlayedAllTheSame)
{
    std::string folder = make_folder();
    std::filesystem::create_directory(folder + "/" + LOCK_FILE);
    GameProcess game({}, folder, "game");
    ASSERT_TRUE(game.WaitFor("Starting Loop")) << game.Out() << game.Err();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0);
    EXPECT_EQ(game.Out().rfind("Cannot lock the folder against a second game (klob.lock: ", 0), 0u)
        << game.Out();
}

// The game hands the console over to its menu program by replacing
// itself: the program it becomes must not keep the folder locked, or the
// game could not be started again from the menu.
TEST(FolderLock, TheProgramTheGameBecomesHoldsNoLock)
{
    // cat stands for the menu program: it waits on its input, a pipe it
    // holds open itself.
    ASSERT_EQ(mkfifo("input", 0600), 0);
    GameProcess helper({"lock-and-hand-over", "/bin/cat"}, ".", "helper", {}, KLOB_TEST_HELPER,
                       "input");
    std::string comm = "/proc/" + std::to_string(helper.Pid()) + "/comm";
    for (int i = 0; i < 3000 && read_file(comm) != "cat\n" && helper.Wait(0) == -1000; i++)
        usleep(10 * 1000);
    ASSERT_EQ(read_file(comm), "cat\n") << helper.Err();
    EXPECT_EQ(helper.Out(), "locked\n");
    // Its files it does not hand on are closed as it becomes cat, the
    // lock's maybe a moment later.
    FolderLock mine;
    std::string who, why;
    int rc = LOCK_BUSY;
    for (int i = 0; i < 200 && rc == LOCK_BUSY; i++) {
        rc = mine.Take(LOCK_FILE, who, why);
        if (rc == LOCK_BUSY)
            usleep(10 * 1000);
    }
    EXPECT_EQ(rc, LOCK_TAKEN) << why << " (the menu program holds it)";
}

// The clean-up of interrupted saves never takes the lock file for one.
TEST(FolderLock, TheLockFileIsNoSaveScrap)
{
    FolderLock lock;
    std::string who, why;
    ASSERT_EQ(lock.Take(LOCK_FILE, who, why), LOCK_TAKEN) << why;
    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, LOCK_FILE, old, 0), 0);
    EXPECT_EQ(remove_stale_saves("klob-config", time(nullptr), 0), 0);
    EXPECT_TRUE(std::filesystem::exists(LOCK_FILE));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(LOCK_FILE));
}
