#include "harness.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

static SDL_Surface* screen;
static char home[4096];

SDL_Surface* test_screen()
{
    return screen;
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
    nftw(path, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void use_own_media_dir()
{
    unlink("media");
    mkdir("media", 0755);
}

bool copy_media_file(const char* name)
{
    std::string from = std::string(KLOB_MEDIA_DIR) + "/" + name;
    std::string to = std::string("media/") + name;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return bool(out);
}

StdoutCapture::StdoutCapture()
{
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
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    unlink(path.c_str());
}

std::string StdoutCapture::Text()
{
    fflush(stdout);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Uint32 pixel_rgb(SDL_Surface* s, int x, int y)
{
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
        if (screen)
            SDL_FillRect(screen, nullptr, 0);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        ticks_release();
        if (chdir(home) != 0)
            abort();
        remove_tree(dir.c_str());
    }
};

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    if (!getcwd(home, sizeof(home)))
        return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 2;
    }
    screen = SDL_SetVideoMode(320, 240, 16, 0);
    if (!screen) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 2;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchDir);
    int rc = RUN_ALL_TESTS();
    SDL_Quit();
    return rc;
}
