// Writes the game's sound effects (WAV) and music (Ogg Vorbis).
//   klob_mkaudio OUTDIR            every file
//   klob_mkaudio OUTDIR FILE...    only the named files
//   klob_mkaudio --levels [FILE...] the level of each instrument in each track
#include <cstdio>
#include <cstring>
#include <string>

#include "effects.h"
#include "encode.h"
#include "tracks.h"

namespace {

const float kVorbisQuality = 0.45f;

bool wanted(const char* file, int argc, char** argv)
{
    if (argc <= 2)
        return true;
    for (int i = 2; i < argc; i++)
        if (std::strcmp(argv[i], file) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUTDIR [FILE...]\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--levels") == 0) {
        for (const Track& t : tracks()) {
            if (!wanted(t.file, argc, argv))
                continue;
            printf("%s\n", t.file);
            t.make().PrintLevels(kMusicRate);
        }
        return 0;
    }
    std::string dir = argv[1];
    int made = 0, failed = 0;
    for (const Effect& e : effects()) {
        if (!wanted(e.file, argc, argv))
            continue;
        if (write_wav(dir + "/" + e.file, e.make(), kEffectRate))
            made++;
        else
            failed++;
    }
    int serial = 0x4B4C4F00;  // one fixed stream serial per track
    for (const Track& t : tracks()) {
        serial++;
        if (!wanted(t.file, argc, argv))
            continue;
        Song song = t.make();
        if (write_ogg(dir + "/" + t.file, song.Render(kMusicRate), kMusicRate, serial,
                      kVorbisQuality, t.title))
            made++;
        else
            failed++;
    }
    if (argc > 2 && made + failed != argc - 2) {
        fprintf(stderr, "%s: unknown file name among the arguments\n", argv[0]);
        return 2;
    }
    return failed ? 1 : 0;
}
