// The audio device, the background music and the sound-effect slots.
#ifndef KLOB_MEDIA_AUDIO_H
#define KLOB_MEDIA_AUDIO_H

#include <SDL.h>
#include <SDL_mixer.h>

class Option;

// Mixer channels of the effects.
enum {
    CHANNEL_INTERFACE = 0,   // tick, toing, rotate1, rotate2, plop, bust
    CHANNEL_BALL = 1,        // bounce1, bounce2
    CHANNEL_EVENT = 2        // newrule, twobits
};

// The loaded music and the ten effects; null when empty.
extern Mix_Music* music;
extern Mix_Chunk* rotate1;
extern Mix_Chunk* rotate2;
extern Mix_Chunk* plop;
extern Mix_Chunk* bust;
extern Mix_Chunk* tick;
extern Mix_Chunk* bounce1;
extern Mix_Chunk* bounce2;
extern Mix_Chunk* toing;
extern Mix_Chunk* newrule;
extern Mix_Chunk* twobits;

// Opens (or, with fresh false, reopens) the audio device from the settings,
// starts the music (from the start, or fading in where it had got to since
// musicStart) and loads the effects. The device is left opened exactly
// once, so a single Mix_CloseAudio at shut-down closes it. When it cannot
// be opened, the music and every effect slot are left empty.
void init_audio(Option* option, bool fresh, unsigned int& musicStart);

// Fades the playing music out over ms and waits until the fade has ended
// (at most twice ms), then releases it. In a browser, whose page cannot
// be held up, the music stops at once.
void fade_out_music(int ms);

// Releases the music and every effect and closes the device for good; the
// shut-down can use it in place of Mix_CloseAudio.
void close_audio();

// Plays chunk once on channel; does nothing for an empty slot or while the
// device is closed.
void play_chunk(int channel, Mix_Chunk* chunk);

// The two calls that start the music, reached through these pointers so
// that a test can see what was asked of the mixer (it cannot tell the
// position of a playing track back).
namespace mixer_seam {
inline int (*play_music)(Mix_Music*, int) = Mix_PlayMusic;
inline int (*fade_in_music_pos)(Mix_Music*, int, int, double) = Mix_FadeInMusicPos;
}

#endif
