#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <string.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "harness.h"
#include "option/option.h"

// Every music selection of the settings names a track that the generator
// made and the mixer can play, and its menu line fits the music menu.
TEST(MusicTracks, EverySelectionHasAPlayableFile)
{
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    Option opt;
    std::set<std::string> files;
    for (int sel = 2; sel <= 12; sel++) {
        opt.SetMusic(sel);
        const char* name = opt.GetMusicFile();
        ASSERT_NE(name, nullptr) << sel;
        EXPECT_LT(strlen(name), 80u);
        files.insert(name);
        struct stat st;
        ASSERT_EQ(stat(name, &st), 0) << name;
        Mix_Music* m = Mix_LoadMUS(name);
        EXPECT_NE(m, nullptr) << name << ": " << Mix_GetError();
        if (m)
            Mix_FreeMusic(m);
    }
    EXPECT_EQ(files.size(), 11u);
    Mix_CloseAudio();
}
