// The real game's command line: --help and --version, what a wrong line
// says and where, one version for the game, its recordings and its
// package, and output that reaches a file line by line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"
#include "harness.h"
#include "replay/cmdline.h"
#include "replay/recfile.h"

namespace {

struct LineCase {
    std::vector<std::string> args;
    int status;
    const char* out;   // what standard output starts with ("" for nothing)
    const char* err;   // what standard error starts with ("" for nothing)
};

// What is in the working directory besides the media and the runs' logs.
std::vector<std::string> left_here()
{
    std::vector<std::string> out;
    for (auto& entry : std::filesystem::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        if (name != "media" && name.rfind("run.", 0) != 0)
            out.push_back(name);
    }
    return out;
}

}  // namespace

TEST(CommandLine, AnswersAndRefusals)
{
    const std::string usage = "usage: klob [--record FILE | --no-record]\n";
    const std::string version = std::string("KLOB ") + KLOB_GAME_VERSION + "\n";
    const LineCase cases[] = {
        {{"--help"}, 0, usage.c_str(), ""},
        {{"--version"}, 0, version.c_str(), ""},
        {{"--replay"}, 2, "", "klob: --replay needs a file name\nusage: klob"},
        {{"--record"}, 2, "", "klob: --record needs a file name\nusage: klob"},
        {{"--replay", "--check"}, 2, "", "klob: --replay needs a file name\n"},
        {{"--replay", "x.klobrec", "--dump-at"}, 2, "", "klob: --dump-at takes a frame number"},
        {{"--bogus"}, 2, "", "klob: unknown argument --bogus\nusage: klob"},
        {{"--check"}, 2, "", "klob: --check and --dump-at go with --replay FILE\n"},
    };
    for (const LineCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += " " + a;
        GameProcess run(c.args, ".", "run");
        EXPECT_EQ(run.Wait(30000), c.status) << line << ": " << run.Err();
        std::string out = run.Out(), err = run.Err();
        EXPECT_EQ(out.substr(0, strlen(c.out)), c.out) << line << ": " << out;
        EXPECT_EQ(err.substr(0, strlen(c.err)), c.err) << line << ": " << err;
        if (!*c.out) {
            EXPECT_EQ(out, "") << line;
        }
        if (!*c.err) {
            EXPECT_EQ(err, "") << line;
        }
        if (c.args[0] == "--help") {
            for (const char* option : {"--record FILE", "--no-record", "--replay FILE", "--check",
                                       "--dump-at FRAME", "--help", "--version", "Exit status"})
                EXPECT_NE(out.find(option), std::string::npos) << "the help lacks " << option;
        }
        if (c.args[0] == "--version") {
            EXPECT_EQ(out, version);
        }
    }
    // None of them played, locked or recorded.
    EXPECT_EQ(left_here(), std::vector<std::string>());
}

TEST(CommandLine, OneVersionForTheGameItsRecordingsAndThePackage)
{
    // "klob (EPOCH:UPSTREAM-REVISION) ...": the top entry is the package's.
    std::string log = read_file(KLOB_SOURCE_DIR "/debian/changelog");
    ASSERT_EQ(log.compare(0, 6, "klob ("), 0) << log.substr(0, 80);
    std::string upstream = log.substr(6, log.find(')') - 6);
    if (upstream.find(':') != std::string::npos)
        upstream.erase(0, upstream.find(':') + 1);
    ASSERT_NE(upstream.rfind('-'), std::string::npos) << "no Debian revision in " << upstream;
    upstream.erase(upstream.rfind('-'));
    EXPECT_EQ(upstream, KLOB_GAME_VERSION)
        << "debian/changelog's version is not project()'s in CMakeLists.txt";

    GameProcess run({"--version"}, ".", "run");
    ASSERT_EQ(run.Wait(30000), 0);
    EXPECT_EQ(run.Out(), "KLOB " + upstream + "\n");

    std::string header = RecEncoder::Header(1, nullptr, false) + RecEncoder::End(0, 0);
    Recording r;
    std::string why;
    ASSERT_EQ(read_recording((const Uint8*)header.data(), header.size(), r, why), REC_OK) << why;
    EXPECT_EQ(r.gameVersion, upstream);
}

// Standard output away from a terminal is a file or a pipe, block-buffered
// from the start: a game that dies must still have written every line it
// printed, so each line is in the file as soon as it is printed.
TEST(CommandLine, OutputReachesAFileLineByLine)
{
    fflush(stdout);
    int saved = dup(1);
    int f = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(f, 0);
    ASSERT_GE(dup2(f, 1), 0);
    close(f);
    setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);   // as it starts for a file
    char name[] = "klob", arg[] = "--version";
    char* argv[] = {name, arg, nullptr};
    int rc = session_begin(2, argv);
    printf("the last line\n");
    std::string written = read_file("out.txt");   // what a crash now would leave
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(written, std::string("KLOB ") + KLOB_GAME_VERSION + "\nthe last line\n");
}
