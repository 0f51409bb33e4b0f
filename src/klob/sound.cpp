// The shell's sound effects and its handling of the music between tracks
// and games.
#include <stdlib.h>

#include "klob/screens.h"
#include "media/media.h"
#include "session/session.h"

void sfx(GameShell& g, int channel, Mix_Chunk* chunk)
{
    if (g.opt->GetSoundFx())
        play_chunk(channel, chunk);
}

// The swish is drawn whether or not it is heard, as the bounces are, so
// that the sound setting does not change the game's random numbers.
void sfx_rotate(GameShell& g)
{
    sfx(g, CHANNEL_INTERFACE, (rand() & 1) ? rotate1 : rotate2);
}

static void free_music()
{
    if (music)
        Mix_FreeMusic(music);
    music = nullptr;
}

bool music_start(GameShell& g, const char* file)
{
    free_music();
    if (!file || !*file)
        return false;
    music = Mix_LoadMUS(file);
    if (!music)
        return false;
    mixer_seam::play_music(music, g.opt->GetMusic() == MUSIC_SHUFFLE ? 1 : -1);
    g.musicStart = get_ticks();
    return true;
}

void music_after_game(GameShell& g)
{
    // The mixer waits for a fade-out to end before it frees or restarts a
    // track; a player who goes on at once should not see the game stall.
    if (Mix_FadingMusic() == MIX_FADING_OUT)
        Mix_HaltMusic();
    if (g.opt->GetMusic() == MUSIC_SHUFFLE)
        music_start(g, g.opt->GetMusicFile());
    else if (music)
        mixer_seam::play_music(music, -1);
    g.musicStart = get_ticks();
}

// A shuffled track plays once; when it has run out the next frame picks
// another. The game-over screen keeps the music it faded out, and an
// audio device that is not open has nothing to follow.
void music_frame(GameShell& g)
{
    if (g.opt->GetMusic() != MUSIC_SHUFFLE || g.state == GAMEOVER_SCREEN)
        return;
    int frequency, channels;
    Uint16 format;
    bool over = music && Mix_QuerySpec(&frequency, &format, &channels) && !Mix_PlayingMusic();
    // The mixer's answer, which a session records.
    if (session_answer(over))
        music_start(g, g.opt->GetMusicFile());
}
