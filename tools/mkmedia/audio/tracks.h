// The music tracks: each builds the song of one loop of whole bars whose
// last bar leads back into its first.
#ifndef KLOB_MKAUDIO_TRACKS_H
#define KLOB_MKAUDIO_TRACKS_H

#include <vector>

#include "song.h"

constexpr int kMusicRate = 22050;

struct Track {
    const char* file;
    const char* title;
    Song (*make)();
};

// In the order of the music menu.
const std::vector<Track>& tracks();

Song klob_theme();
Song bouncing_ball();
Song stack_attack();
Song midnight_well();
Song paddle_shuffle();
Song rule_change_rag();
Song crystal_rows();
Song deep_drop();
Song neon_tetrads();
Song slow_descent();
Song last_line_standing();

// Lays a part over a progression: part(chord, beat) once per chord, each
// chord `len` beats long. Returns the beat after the last chord.
template <class F>
double over(const std::vector<const char*>& chords, double beat, double len, F part)
{
    for (const char* c : chords) {
        part(c, beat);
        beat += len;
    }
    return beat;
}

#endif
