#include "media/audio.h"

#include <stdio.h>

#include "core/ticks.h"
#include "option/option.h"

Mix_Music* music;
Mix_Chunk* rotate1;
Mix_Chunk* rotate2;
Mix_Chunk* plop;
Mix_Chunk* bust;
Mix_Chunk* tick;
Mix_Chunk* bounce1;
Mix_Chunk* bounce2;
Mix_Chunk* toing;
Mix_Chunk* newrule;
Mix_Chunk* twobits;

// Holds the address of a global slot, not its value, so the load and release loops can fill and
// clear the global itself.
struct EffectSlot {
    Mix_Chunk** slot;
    const char* path;
    const char* failed;
};

// Load order.
static const EffectSlot effects[] = {
    {&rotate1, "media/swish1.wav", "couldn't load sfx swish1."},
    {&rotate2, "media/swish2.wav", "couldn't load sfx swish2."},
    {&plop, "media/plop1.wav", "couldn't load sfx plop."},
    {&bust, "media/wee1.wav", "couldn't load sfx bust."},
    {&tick, "media/tick.wav", "couldn't load sfx tick."},
    {&bounce1, "media/bounce1.wav", "couldn't load sfx bounce1."},
    {&bounce2, "media/bounce2.wav", "couldn't load sfx bounce2."},
    {&toing, "media/toing.wav", "couldn't load sfx toing."},
    {&newrule, "media/newrule.wav", "couldn't load sfx newrule."},
    {&twobits, "media/twobits.wav", "couldn't load sfx twobits."},
};

enum { NUM_EFFECTS = sizeof(effects) / sizeof(effects[0]) };

enum {
    SHUFFLE = 1,
    FADE_IN_MS = 500,
    FADE_POLL_MS = 5,
    MIX_CHANNELS_USED = 3
};

// Setting each slot back to null lets this run again, as when close_audio follows init_audio,
// without freeing anything twice.
static void release_sounds()
{
    if (music) {
        // Halted first: freeing a track that is fading out waits for the
        // fade to end.
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    for (int i = 0; i < NUM_EFFECTS; i++) {
        if (*effects[i].slot)
            Mix_FreeChunk(*effects[i].slot);
        *effects[i].slot = nullptr;
    }
}

// The mixer counts its opens and only closes on the last close; an open
// while it is open keeps the old frequency and chunk size.
static void close_device()
{
    // Mix_QuerySpec returns the number of opens, so a device opened twice takes two passes.
    while (Mix_QuerySpec(nullptr, nullptr, nullptr) > 0)
        Mix_CloseAudio();
}

// Expects music to be null already, and leaves it null when music is off or cannot be loaded. A
// reopen keeps musicStart, so a later one still measures from the original start.
static void start_music(Option* option, bool fresh, unsigned int& musicStart)
{
    if (option->GetMusic() == 0) {
        printf("config said no music\n");
        return;
    }
    const char* file = option->GetCurrentMusicFile();
    if (!file || !file[0])
        return;
    music = Mix_LoadMUS(file);
    if (!music) {
        printf("couldn't load music: %s\n", Mix_GetError());
        return;
    }
    int loops = option->GetMusic() == SHUFFLE ? 1 : -1;
    if (fresh) {
        mixer_seam::play_music(music, loops);
        musicStart = get_ticks();
    } else {
        // Whole seconds only: 12700 ms since the start resumes at 12.
        unsigned int seconds = (get_ticks() - musicStart) / 1000;
        mixer_seam::fade_in_music_pos(music, loops, FADE_IN_MS, (double)seconds);
    }
}

void init_audio(Option* option, bool fresh, unsigned int& musicStart)
{
    release_sounds();
    close_device();
    if (Mix_OpenAudio(option->GetAudioFreq(), AUDIO_S16LSB, 2, option->GetAudioBuffers()) != 0) {
        printf("Couldn't init sound: %s\n", SDL_GetError());
        return;
    }
    start_music(option, fresh, musicStart);
    Mix_AllocateChannels(MIX_CHANNELS_USED);
    for (int i = 0; i < NUM_EFFECTS; i++) {
        // Mix_LoadWAV_RW closes rw itself because of the 1. A file that fails to load costs only
        // its own effect.
        SDL_RWops* rw = SDL_RWFromFile(effects[i].path, "rb");
        *effects[i].slot = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!*effects[i].slot)
            printf("%s\n", effects[i].failed);
    }
}

// The mixer steps a fade once for each buffer it mixes, so it ends up to a
// buffer's time (186 ms at the default 4096 samples and 22050 Hz) after ms.
// Freeing a fading track would wait for it too, but looks only every
// 100 ms. The wait is on the wall clock, which the tests' clock is not.
void fade_out_music(int ms)
{
    if (!music)
        return;
    if (Mix_FadeOutMusic(ms)) {
#ifndef __EMSCRIPTEN__
        Uint32 start = SDL_GetTicks();
        while (Mix_FadingMusic() == MIX_FADING_OUT && SDL_GetTicks() - start < (Uint32)(2 * ms))
            SDL_Delay(FADE_POLL_MS);
#endif
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

void close_audio()
{
    release_sounds();
    close_device();
}

void play_chunk(int channel, Mix_Chunk* chunk)
{
    // A closed mixer has no channels to play on.
    if (!chunk || Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
        return;
    // Zero extra loops plays the chunk once, and -1 sets no time limit.
    Mix_PlayChannelTimed(channel, chunk, 0, -1);
}
