// The version a recording is made by and played on, and the checksum of
// its header and of each of its records.
#ifndef __EMSCRIPTEN__

#include "replay/recfile.h"

#ifndef KLOB_VERSION
#error "KLOB_VERSION is the project's version (cmake/version.cmake)"
#endif
const char* const KLOB_GAME_VERSION = KLOB_VERSION;

Uint32 rec_crc32(const void* data, size_t size)
{
    static Uint32 table[256];
    static bool made = false;
    if (!made) {
        for (Uint32 i = 0; i < 256; i++) {
            Uint32 c = i;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    Uint32 c = 0xFFFFFFFFu;
    const Uint8* p = (const Uint8*)data;
    for (size_t i = 0; i < size; i++)
        c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

#endif
