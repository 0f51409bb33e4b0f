// The recording file's layout, as its reader (recread.cpp) and its writer
// (recwrite.cpp) share it: the magic that opens a file, the tags of the
// records after the header, the flags of a header and of a frame, and
// signed values coded as unsigned ones (zigzag), so that small ones of
// either sign take one byte as a varint.
#ifndef KLOB_REPLAY_RECFORMAT_H
#define KLOB_REPLAY_RECFORMAT_H

#include <SDL.h>

#include <stddef.h>

const char MAGIC[] = "KLOBREC\n";
const size_t MAGIC_LEN = 8;

enum {
    TAG_BLOCK = 'B',
    TAG_END = 'E',
    FRAME_EVENTS = 1,
    FRAME_ANSWERS = 2,
    FRAME_DIGEST = 4,
    FRAME_FLAGS = 7,
    HEADER_CONFIG = 1,
    HEADER_AUDIO = 2
};

inline Uint32 zigzag(Sint32 v)
{
    return ((Uint32)v << 1) ^ (Uint32)(v >> 31);
}

inline Sint32 unzigzag(Uint32 v)
{
    return (Sint32)((v >> 1) ^ (~(v & 1) + 1));
}

#endif
