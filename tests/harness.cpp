/*
 * Runs the test program on SDL's dummy drivers and holds the helpers its tests share for files,
 * child processes, captured output and pixels. Before each test a listener makes a scratch
 * directory, enters it and links the media there, then blanks a standard screen; afterwards it
 * goes back to the starting directory and deletes the scratch one. Relative paths in the helpers
 * therefore land in the running test's own directory.
 */
#include "harness.h"

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

// Where the program was started; main fills it before any test changes directory, and OnTestEnd
// returns to it.
static char home[4096];

// A test may set another video mode; the library then replaces the screen
// surface, so it is always asked for afresh.
SDL_Surface* test_screen()
{
    return SDL_GetVideoSurface();
}

// Puts back the 320x240x16 screen every test starts with.
static SDL_Surface* standard_screen()
{
    SDL_Surface* s = SDL_GetVideoSurface();
    // The mode is set again only if a test left another one, so the surface normally survives from
    // test to test with its old pixels; OnTestStart clears them.
    if (!s || s->w != 320 || s->h != 240 || s->format->BitsPerPixel != 16 ||
        (s->flags & SDL_FULLSCREEN))
        s = SDL_SetVideoMode(320, 240, 16, 0);
    return s;
}

const char* media_source_dir()
{
    return KLOB_MEDIA_DIR;
}

static int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

static void remove_tree(const char* path)
{
    // FTW_DEPTH visits a directory after its contents, when remove can delete it. FTW_PHYS keeps
    // the walk from following the media link, so the link goes and the shared media files stay.
    nftw(path, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void use_own_media_dir()
{
    // Unlinking drops only the link to the shared media, so what a test then writes under media
    // stays in its scratch directory. On a second call both steps fail and the directory keeps its
    // files.
    unlink("media");
    mkdir("media", 0755);
}

bool copy_media_file(const char* name)
{
    std::string from = std::string(KLOB_MEDIA_DIR) + "/" + name;
    std::ifstream in(from, std::ios::binary);
    // Without the test of in, a missing source would be copied as an empty file, because read_file
    // returns "" for it.
    return in && write_file(std::string("media/") + name, read_file(from));
}

// posix_spawn runs nothing of the caller's between creating the process and
// starting the program, so no lock is taken there.
pid_t start_program(const std::vector<std::string>& args, const char* const* env,
                    const char* out)
{
    // The argument array needs writable pointers, so it points into this copy, which must stay
    // unchanged until the spawn. The first word is used as a path; PATH is not searched.
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    std::vector<std::string> vars;
    for (char** e = environ; *e; e++)
        vars.push_back(*e);
    // The list env alternates names and values and ends with a null name. The prefix includes the
    // "=", so setting HOME leaves HOMEPAGE alone, and an emptied entry is skipped below; a name
    // given twice keeps its last value.
    for (const char* const* e = env; e && *e; e += 2) {
        std::string prefix = std::string(e[0]) + "=";
        for (std::string& v : vars)
            if (v.compare(0, prefix.size(), prefix) == 0)
                v.clear();
        vars.push_back(prefix + e[1]);
    }
    // Pointers are collected only now that vars has stopped growing, since a push_back could move
    // the strings.
    std::vector<char*> envp;
    for (std::string& v : vars)
        if (!v.empty())
            envp.push_back(&v[0]);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Standard error shares the descriptor opened for standard output, so both streams land in
        // one file without overwriting each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    fflush(stdout);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_file(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return bool(out);
}

// "a\nb" gives "a" and "b<no newline>", which lets a comparison notice a missing final newline;
// "a\n" gives just "a", and an empty string no lines.
std::vector<std::string> split_lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(s.substr(start) + "<no newline>");
            break;
        }
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::string text_line(const char* text, int n)
{
    std::string t = text ? text : "";
    size_t start = 0;
    for (int i = 1; i < n; i++) {
        size_t nl = t.find('\n', start);
        if (nl == std::string::npos)
            return "<no line " + std::to_string(n) + ">";
        start = nl + 1;
    }
    return t.substr(start, t.find('\n', start) - start);
}

StdoutCapture::StdoutCapture()
{
    // Text buffered earlier must go to the old output before descriptor 1 is replaced.
    fflush(stdout);
    char tmpl[] = "/tmp/klob-stdout-XXXXXX";
    int fd = mkstemp(tmpl);
    path = tmpl;
    saved = dup(1);
    dup2(fd, 1);
    close(fd);
}

StdoutCapture::~StdoutCapture()
{
    // The flush comes while descriptor 1 is still the capture file; after the dup2 the rest would
    // leak into the real output.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    unlink(path.c_str());
}

std::string StdoutCapture::Text()
{
    fflush(stdout);
    return read_file(path);
}

Uint32 pixel_rgb(SDL_Surface* s, int x, int y)
{
    // Null and positions outside the surface give 0, the same as a black pixel.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return 0;
    SDL_LockSurface(s);
    Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    switch (s->format->BytesPerPixel) {
    case 1: v = *p; break;
    case 2: v = *(Uint16*)p; break;
    case 3: v = p[0] | p[1] << 8 | p[2] << 16; break;
    default: v = *(Uint32*)p; break;
    }
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    // Packed as 0xRRGGBB whatever the surface format: red 0x12, green 0x34 and blue 0x56 give
    // 0x123456.
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

// Gives every test a fresh working directory and a stopped-clock-free start.
class ScratchDir : public testing::EmptyTestEventListener {
    std::string dir;

    void OnTestStart(const testing::TestInfo&) override
    {
        char tmpl[] = "/tmp/klob-test-XXXXXX";
        if (!mkdtemp(tmpl))
            abort();
        dir = tmpl;
        if (chdir(dir.c_str()) != 0)
            abort();
        if (symlink(KLOB_MEDIA_DIR, "media") != 0)
            abort();
        ticks_release();
        if (SDL_Surface* screen = standard_screen())
            SDL_FillRect(screen, nullptr, 0);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        ticks_release();
        // The directory is left before it is deleted, so the process never stands in a removed
        // one.
        if (chdir(home) != 0)
            abort();
        remove_tree(dir.c_str());
    }
};

#ifdef KLOB_EMULATOR
// Built for another processor, the tests run under a user-mode emulator,
// which cannot execute the test program itself: a death test's child (the
// program started again) is started through the emulator too.
static void death_tests_through_emulator()
{
    // The emulator's command, split at spaces, goes in front of the test program's own arguments.
    std::vector<std::string> args;
    std::istringstream words(KLOB_EMULATOR);
    for (std::string w; words >> w;)
        args.push_back(w);
    for (const std::string& a : testing::internal::GetArgvs())
        args.push_back(a);
    testing::internal::SetInjectableArgvs(args);
}
#endif

int main(int argc, char** argv)
{
    // These override the caller's environment and must be set before SDL_Init, which picks the
    // video driver from it.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    // In this style a death test's child starts the program again instead of going on from a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef KLOB_EMULATOR
    death_tests_through_emulator();
#endif

    if (!getcwd(home, sizeof(home)))
        return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 2;
    }
    if (!standard_screen()) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 2;
    }
    // The listener list takes ownership of the object and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchDir);
    int rc = RUN_ALL_TESTS();
    SDL_Quit();
    return rc;
}
