// Writing a recording: the header, the blocks of frames and the end
// record, each sealed with its checksum.
#ifndef __EMSCRIPTEN__

#include "replay/recfile.h"

#include <string.h>

#include "replay/recformat.h"

namespace {

// Seven bits a byte, lowest first, with the top bit saying that more follow: 127 takes one byte,
// and 300 becomes 0xAC 0x02. Zero still writes one byte.
void put_varint(std::string& out, Uint64 v)
{
    while (v >= 0x80) {
        out += (char)(v | 0x80);
        v >>= 7;
    }
    out += (char)v;
}

void put_u32(std::string& out, Uint32 v)
{
    for (int i = 0; i < 4; i++)
        out += (char)(v >> (8 * i));
}

void put_u64(std::string& out, Uint64 v)
{
    for (int i = 0; i < 8; i++)
        out += (char)(v >> (8 * i));
}

// Appends the checksum of all that out holds, so it has to be the last step, on a string that
// holds one record and nothing else.
void seal(std::string& out)
{
    put_u32(out, rec_crc32(out.data(), out.size()));
}

}  // namespace

std::string RecEncoder::Header(Uint32 seed, const std::string* config, bool audio)
{
    std::string out(MAGIC, MAGIC_LEN);
    put_varint(out, REC_FORMAT);
    // The reader takes a version of at most 63 bytes.
    put_varint(out, strlen(KLOB_GAME_VERSION));
    out += KLOB_GAME_VERSION;
    put_u32(out, seed);
    // The flag tells an empty settings file from none at all, as both have a length of 0.
    out += (char)((config ? HEADER_CONFIG : 0) | (audio ? HEADER_AUDIO : 0));
    put_varint(out, config ? config->size() : 0);
    if (config)
        out += *config;
    seal(out);
    return out;
}

void RecEncoder::PutEvent(std::string& out, const SDL_Event& e)
{
    // The type is one byte and decides which fields follow. A field added or reordered here needs
    // the same change in get_event, and files already written would no longer read.
    out += (char)e.type;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out += (char)e.key.which;
        out += (char)e.key.state;
        out += (char)e.key.keysym.scancode;
        put_varint(out, (Uint32)e.key.keysym.sym);
        put_varint(out, (Uint32)e.key.keysym.mod);
        put_varint(out, e.key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION:
        out += (char)e.motion.which;
        out += (char)e.motion.state;
        put_varint(out, e.motion.x);
        put_varint(out, e.motion.y);
        // The zigzag code of a Sint16 fits 16 bits, so the mask loses nothing: -3 is written as 5.
        put_varint(out, zigzag(e.motion.xrel) & 0xffff);
        put_varint(out, zigzag(e.motion.yrel) & 0xffff);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out += (char)e.button.which;
        out += (char)e.button.button;
        out += (char)e.button.state;
        put_varint(out, e.button.x);
        put_varint(out, e.button.y);
        break;
    case SDL_JOYAXISMOTION:
        out += (char)e.jaxis.which;
        out += (char)e.jaxis.axis;
        put_varint(out, zigzag(e.jaxis.value) & 0xffff);
        break;
    case SDL_JOYBALLMOTION:
        out += (char)e.jball.which;
        out += (char)e.jball.ball;
        put_varint(out, zigzag(e.jball.xrel) & 0xffff);
        put_varint(out, zigzag(e.jball.yrel) & 0xffff);
        break;
    case SDL_JOYHATMOTION:
        out += (char)e.jhat.which;
        out += (char)e.jhat.hat;
        out += (char)e.jhat.value;
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        out += (char)e.jbutton.which;
        out += (char)e.jbutton.button;
        out += (char)e.jbutton.state;
        break;
    case SDL_ACTIVEEVENT:
        out += (char)e.active.gain;
        out += (char)e.active.state;
        break;
    case SDL_VIDEORESIZE:
        // The reader refuses sizes of 0x10000 and up, so the low 16 bits are what is kept.
        put_varint(out, (Uint32)e.resize.w & 0xffff);
        put_varint(out, (Uint32)e.resize.h & 0xffff);
        break;
    // User, quit, expose and window manager events are their type byte alone.
    default:
        break;
    }
}

// The order is flags, clock runs, events, answers, digest. Runs have no flag, so their count is
// written even when it is 0. As a first frame, runs {100, 2} and {116, 1} with nothing else take 7
// bytes: 00, 02, then C8 01 01 for +100 twice, then 20 00 for +16 once.
void RecEncoder::Frame(const std::vector<ClockRun>& runs, Uint32 eventCount,
                       const std::string& events, const std::vector<Uint8>& answers,
                       const Uint64* digest)
{
    Uint8 flags = (eventCount == 0 ? 0 : FRAME_EVENTS) | (answers.empty() ? 0 : FRAME_ANSWERS) |
                  (digest ? FRAME_DIGEST : 0);
    payload += (char)flags;
    put_varint(payload, runs.size());
    for (const ClockRun& r : runs) {
        // The difference is taken unsigned and then read as signed, so a clock that steps back or
        // wraps still gives a small step.
        put_varint(payload, zigzag((Sint32)(r.value - last)));
        // Needs a count of at least 1, which Recorder::Clock ensures.
        put_varint(payload, r.count - 1);
        last = r.value;
    }
    if (eventCount != 0) {
        put_varint(payload, eventCount);
        payload += events;
    }
    if (!answers.empty()) {
        put_varint(payload, answers.size());
        payload.append((const char*)answers.data(), answers.size());
    }
    if (digest)
        put_u64(payload, *digest);
    frames++;
}

// last is left as it is: the next block's first step counts from this block's final reading, so
// blocks can be read only in order from the first.
std::string RecEncoder::TakeBlock()
{
    std::string out;
    out += (char)TAG_BLOCK;
    put_varint(out, frames);
    put_varint(out, payload.size());
    out += payload;
    seal(out);
    payload.clear();
    frames = 0;
    return out;
}

// frames is the total for the whole recording, not for the last block; the reader compares it with
// the number of frames it has read.
std::string RecEncoder::End(Uint32 frames, Uint64 digest)
{
    std::string out;
    out += (char)TAG_END;
    put_varint(out, frames);
    put_u64(out, digest);
    seal(out);
    return out;
}

#endif
