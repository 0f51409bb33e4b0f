// Drives the real shell frame by frame: events are pushed into SDL's queue,
// the test clock is moved by hand, one frame runs, then the fields of
// GameShell are looked at.
#ifndef KLOB_TESTS_SHELL_DRIVER_H
#define KLOB_TESTS_SHELL_DRIVER_H

#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "harness.h"
#include "klob/klob.h"
#include "klob/screens.h"
#include "media/media.h"

// Tells which effect the shell last played on a channel: Clear gives the
// channel a silent chunk of our own and halts it, so the channel holds
// whatever is played there afterwards.
class EffectWatch {
public:
    void Open() { silence = Mix_QuickLoad_RAW(samples, sizeof(samples)); }
    void Close()
    {
        if (silence)
            Mix_FreeChunk(silence);
        silence = nullptr;
    }
    void Clear(int channel = CHANNEL_INTERFACE)
    {
        Mix_PlayChannelTimed(channel, silence, 0, -1);
        Mix_HaltChannel(channel);
    }
    Mix_Chunk* Last(int channel = CHANNEL_INTERFACE)
    {
        Mix_Chunk* c = Mix_GetChunk(channel);
        return c == silence ? nullptr : c;
    }

private:
    Uint8 samples[64] = {};
    Mix_Chunk* silence = nullptr;
};

class ShellTest : public testing::Test {
protected:
    GameShell g;

    // Start-up at tick 1000 with the settings file config (none when
    // empty), then a fixed random seed so that runs repeat.
    void StartShell(const char* config = "", unsigned seed = 1)
    {
        if (*config)
            write_file("klob-config", config);
        ticks_set(1000);
        shell_startup(g);
        srand(seed);
        started = true;
    }

    void SetUp() override { StartShell(); }

    void TearDown() override
    {
        // The music is stopped first: shut-down's one-second fade-out would
        // otherwise hold up every test. Tests of shut-down itself call
        // shell_shutdown with the music playing.
        if (started) {
            Mix_HaltMusic();
            shell_shutdown(g);
        }
        started = false;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            ;
        init_video(16, 0);
    }

    // Moves the clock on by ms and runs one frame.
    void Frame(Uint32 ms = 16)
    {
        ticks_advance(ms);
        shell_frame(g);
    }

    // Runs frames of ms each until at least total milliseconds have passed.
    void Frames(Uint32 total, Uint32 ms = 16)
    {
        for (Uint32 t = 0; t < total; t += ms)
            Frame(ms);
    }

    static void Push(const SDL_Event& e)
    {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }

    // An event of type with every other field 0.
    static SDL_Event EmptyEvent(Uint8 type)
    {
        SDL_Event e;
        SDL_memset(&e, 0, sizeof(e));
        e.type = type;
        return e;
    }

    static SDL_Event KeyEvent(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE)
    {
        SDL_Event e = EmptyEvent(type);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }

    static void Press(SDLKey sym, SDLMod mod = KMOD_NONE) { Push(KeyEvent(SDL_KEYDOWN, sym, mod)); }
    static void Release(SDLKey sym) { Push(KeyEvent(SDL_KEYUP, sym)); }
    // A press and its release, both in the next frame.
    static void Tap(SDLKey sym)
    {
        Press(sym);
        Release(sym);
    }

    static void JoyButton(Uint8 type, int button)
    {
        SDL_Event e = EmptyEvent(type);
        e.jbutton.button = (Uint8)button;
        e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }

    static void JoyAxis(int axis, int value)
    {
        SDL_Event e = EmptyEvent(SDL_JOYAXISMOTION);
        e.jaxis.axis = (Uint8)axis;
        e.jaxis.value = (Sint16)value;
        Push(e);
    }

    static void JoyHat(int hat, Uint8 value)
    {
        SDL_Event e = EmptyEvent(SDL_JOYHATMOTION);
        e.jhat.hat = (Uint8)hat;
        e.jhat.value = value;
        Push(e);
    }

    static void MouseMotion(int xrel, int yrel)
    {
        SDL_Event e = EmptyEvent(SDL_MOUSEMOTION);
        e.motion.xrel = (Sint16)xrel;
        e.motion.yrel = (Sint16)yrel;
        Push(e);
    }

    static void MouseButton(int button = SDL_BUTTON_LEFT)
    {
        SDL_Event e = EmptyEvent(SDL_MOUSEBUTTONDOWN);
        e.button.button = (Uint8)button;
        e.button.state = SDL_PRESSED;
        Push(e);
    }

    static void Quit() { Push(EmptyEvent(SDL_QUIT)); }

    // Events still waiting after a frame.
    static int Pending()
    {
        int n = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            n++;
        return n;
    }

    // No music: a game that ends would otherwise wait for its fade.
    void NoMusic()
    {
        Mix_HaltMusic();
        if (music)
            Mix_FreeMusic(music);
        music = nullptr;
        g.opt->SetMusic(MUSIC_NONE);
    }

    // The piece: the bar lying four rows down in the middle of the well with
    // the gravity clock just restarted, its blocks, where a turn would take
    // it (worked out on a piece of our own), and cells moved by a step.
    void FreshBar()
    {
        g.tetrad->Init(6);
        for (int i = 0; i < 4; i++)
            g.tetrad->MoveDown(g.bucket);
        g.lastDrop = get_ticks();
    }

    std::vector<int> Blocks() { return {g.tetrad->block, g.tetrad->block + g.tetrad->count}; }

    std::vector<int> Turned(bool clockwise)
    {
        Tetrad t;
        t.Init(g.tetrad->GetType());
        t.count = g.tetrad->count;
        for (int i = 0; i < TETRAD_MAX_BLOCKS; i++)
            t.block[i] = g.tetrad->block[i];
        EXPECT_TRUE(t.Rotate(g.bucket, clockwise));
        return {t.block, t.block + t.count};
    }

    static std::vector<int> Shifted(std::vector<int> blocks, int by)
    {
        for (int& b : blocks)
            b += by;
        return blocks;
    }

    bool started = false;
};

#endif
