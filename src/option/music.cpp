// Music selection: the tracks, the choice on the music menu, and the
// shuffle's draw.
#include "option/option.h"

#include <stdio.h>
#include <stdlib.h>

#include "option/tables.h"

// Turns a music selection into the file to play. Selections 2 to 12 map to this table by
// subtracting MUSIC_FIRST_TRACK, so its order must match the track lines the constructor adds to
// the music menu. SetMusic stores the choice, and under shuffle PickTrack keeps its draw in
// currentmusic. GetMusicFile makes a new draw on each shuffled call, while GetCurrentMusicFile
// repeats the last one.
const Track TRACKS[MUSIC_TRACKS] = {
    {"Klob Theme", "media/klob-theme.ogg"},
    {"Bouncing Ball", "media/bouncing-ball.ogg"},
    {"Stack Attack", "media/stack-attack.ogg"},
    {"Midnight Well", "media/midnight-well.ogg"},
    {"Paddle Shuffle", "media/paddle-shuffle.ogg"},
    {"Rule Change Rag", "media/rule-change-rag.ogg"},
    {"Crystal Rows", "media/crystal-rows.ogg"},
    {"Deep Drop", "media/deep-drop.ogg"},
    {"Neon Tetrads", "media/neon-tetrads.ogg"},
    {"Slow Descent", "media/slow-descent.ogg"},
    {"Last Line Standing", "media/last-line-standing.ogg"},
};

int Option::GetMusic() { return music; }

void Option::SetMusic(int selection)
{
    music = selection;
    // Under shuffle this leaves currentmusic at MUSIC_SHUFFLE, which marks that no track has been
    // drawn yet.
    currentmusic = selection;
    musicmenu.SetChoice(selection + 1);
    musicmenu.SetState(selection + 1, MENU_MARKED);
}

static const char* track_file(int selection)
{
    if (selection >= MUSIC_FIRST_TRACK && selection <= MUSIC_LAST_TRACK)
        return TRACKS[selection - MUSIC_FIRST_TRACK].file;
    return nullptr;
}

// Shuffle: a track drawn evenly, repeats allowed, becomes the one in use.
int Option::PickTrack()
{
    // If rand() gives 25, 25 % 11 + 2 is 5, which is TRACKS[3].
    currentmusic = rand() % MUSIC_TRACKS + MUSIC_FIRST_TRACK;
    return currentmusic;
}

const char* Option::GetMusicFile()
{
    // Null when the selection is none.
    return track_file(music == MUSIC_SHUFFLE ? PickTrack() : music);
}

char* Option::GetCurrentMusicFile()
{
    int selection = music;
    // Draws only if nothing was drawn since SetMusic, so repeated calls name the same track.
    if (music == MUSIC_SHUFFLE)
        selection = currentmusic == MUSIC_SHUFFLE ? PickTrack() : currentmusic;
    const char* file = track_file(selection);
    // The result lives in a member buffer that the next call overwrites; no track gives an empty
    // string, not null.
    snprintf(musicfile, sizeof(musicfile), "%s", file ? file : "");
    return musicfile;
}
