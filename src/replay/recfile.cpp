#ifndef __EMSCRIPTEN__

#include "replay/recfile.h"

#include <string.h>

#ifndef KLOB_VERSION
#error "KLOB_VERSION is the project's version (cmake/version.cmake)"
#endif
const char* const KLOB_GAME_VERSION = KLOB_VERSION;

namespace {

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

// ------------------------------------------------------------- writing

void put_varint(std::string& out, Uint64 v)
{
    while (v >= 0x80) {
        out += (char)(v | 0x80);
        v >>= 7;
    }
    out += (char)v;
}

Uint32 zigzag(Sint32 v)
{
    return ((Uint32)v << 1) ^ (Uint32)(v >> 31);
}

Sint32 unzigzag(Uint32 v)
{
    return (Sint32)((v >> 1) ^ (~(v & 1) + 1));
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

void seal(std::string& out)
{
    put_u32(out, rec_crc32(out.data(), out.size()));
}

// ------------------------------------------------------------- reading

// A reader over a byte range that tells running out of bytes (a file cut
// short) from a value that cannot be right.
class In {
public:
    In(const Uint8* d, size_t n) : data(d), size(n) {}
    bool short_ = false;   // ran past the end
    bool bad = false;      // a value out of bounds

    size_t Pos() const { return pos; }
    size_t Left() const { return size - pos; }
    bool Ok() const { return !short_ && !bad; }

    Uint8 Byte()
    {
        if (pos >= size) {
            short_ = true;
            return 0;
        }
        return data[pos++];
    }

    Uint64 Varint(int maxBytes)
    {
        Uint64 v = 0;
        for (int i = 0; i < maxBytes; i++) {
            Uint8 b = Byte();
            if (!Ok())
                return 0;
            v |= (Uint64)(b & 0x7f) << (7 * i);
            if (!(b & 0x80))
                return v;
        }
        bad = true;
        return 0;
    }

    Uint32 U32v() { return (Uint32)Varint(5); }

    Uint32 Below(Uint64 limit)
    {
        Uint64 v = Varint(10);
        if (Ok() && v >= limit)
            bad = true;
        return Ok() ? (Uint32)v : 0;
    }

    Uint32 U32()
    {
        Uint32 v = 0;
        for (int i = 0; i < 4; i++)
            v |= (Uint32)Byte() << (8 * i);
        return v;
    }

    Uint64 U64()
    {
        Uint64 v = 0;
        for (int i = 0; i < 8; i++)
            v |= (Uint64)Byte() << (8 * i);
        return v;
    }

    const Uint8* Take(size_t n)
    {
        if (n > Left()) {
            short_ = true;
            pos = size;
            return nullptr;
        }
        const Uint8* p = data + pos;
        pos += n;
        return p;
    }

private:
    const Uint8* data;
    size_t size;
    size_t pos = 0;
};

bool get_event(In& in, SDL_Event& e)
{
    memset(&e, 0, sizeof(e));
    e.type = in.Byte();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.key.which = in.Byte();
        e.key.state = in.Byte();
        e.key.keysym.scancode = in.Byte();
        // Within what the enumerations can hold (their smallest bit fields).
        e.key.keysym.sym = (SDLKey)in.Below(512);
        e.key.keysym.mod = (SDLMod)in.Below(0x10000);
        e.key.keysym.unicode = (Uint16)in.Below(0x10000);
        break;
    case SDL_MOUSEMOTION:
        e.motion.which = in.Byte();
        e.motion.state = in.Byte();
        e.motion.x = (Uint16)in.Below(0x10000);
        e.motion.y = (Uint16)in.Below(0x10000);
        e.motion.xrel = (Sint16)unzigzag(in.Below(0x10000));
        e.motion.yrel = (Sint16)unzigzag(in.Below(0x10000));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.button.which = in.Byte();
        e.button.button = in.Byte();
        e.button.state = in.Byte();
        e.button.x = (Uint16)in.Below(0x10000);
        e.button.y = (Uint16)in.Below(0x10000);
        break;
    case SDL_JOYAXISMOTION:
        e.jaxis.which = in.Byte();
        e.jaxis.axis = in.Byte();
        e.jaxis.value = (Sint16)unzigzag(in.Below(0x10000));
        break;
    case SDL_JOYBALLMOTION:
        e.jball.which = in.Byte();
        e.jball.ball = in.Byte();
        e.jball.xrel = (Sint16)unzigzag(in.Below(0x10000));
        e.jball.yrel = (Sint16)unzigzag(in.Below(0x10000));
        break;
    case SDL_JOYHATMOTION:
        e.jhat.which = in.Byte();
        e.jhat.hat = in.Byte();
        e.jhat.value = in.Byte();
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        e.jbutton.which = in.Byte();
        e.jbutton.button = in.Byte();
        e.jbutton.state = in.Byte();
        break;
    case SDL_ACTIVEEVENT:
        e.active.gain = in.Byte();
        e.active.state = in.Byte();
        break;
    case SDL_VIDEORESIZE:
        e.resize.w = (int)in.Below(0x10000);
        e.resize.h = (int)in.Below(0x10000);
        break;
    case SDL_QUIT:
    case SDL_VIDEOEXPOSE:
    case SDL_SYSWMEVENT:
        break;
    default:
        if (e.type < SDL_USEREVENT || e.type >= SDL_NUMEVENTS)
            in.bad = true;
        break;
    }
    return in.Ok();
}

// One block's frames, from its checked payload.
bool get_frames(In& in, Uint32 count, Uint32& last, Recording& r)
{
    for (Uint32 f = 0; f < count; f++) {
        RecFrame fr;
        memset(&fr, 0, sizeof(fr));
        Uint8 flags = in.Byte();
        if (flags & ~FRAME_FLAGS)
            in.bad = true;
        Uint32 runs = in.Below(in.Left() / 2 + 1);
        fr.runAt = (Uint32)r.runs.size();
        fr.runCount = runs;
        for (Uint32 i = 0; i < runs && in.Ok(); i++) {
            ClockRun run;
            last += (Uint32)unzigzag(in.U32v());
            run.value = last;
            run.count = in.U32v() + 1;
            if (run.count == 0)
                in.bad = true;
            r.runs.push_back(run);
        }
        fr.eventAt = (Uint32)r.events.size();
        if (flags & FRAME_EVENTS) {
            fr.eventCount = in.Below(in.Left() + 1);
            for (Uint32 i = 0; i < fr.eventCount && in.Ok(); i++) {
                SDL_Event e;
                if (get_event(in, e))
                    r.events.push_back(e);
            }
        }
        fr.answerAt = (Uint32)r.answers.size();
        if (flags & FRAME_ANSWERS) {
            fr.answerCount = in.Below(in.Left() + 1);
            for (Uint32 i = 0; i < fr.answerCount && in.Ok(); i++) {
                Uint8 a = in.Byte();
                if (a > 1)
                    in.bad = true;
                r.answers.push_back(a);
            }
        }
        fr.hasDigest = (flags & FRAME_DIGEST) != 0;
        if (fr.hasDigest)
            fr.digest = in.U64();
        if (!in.Ok())
            return false;
        r.frames.push_back(fr);
    }
    return in.Left() == 0;
}

// The fuzzer's build takes any checksum, so that it gets past them to the
// frames.
bool sum_ok(Uint32 sum, const Uint8* data, size_t size)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    (void)sum, (void)data, (void)size;
    return true;
#else
    return sum == rec_crc32(data, size);
#endif
}

}  // namespace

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

std::string RecEncoder::Header(Uint32 seed, const std::string* config, bool audio)
{
    std::string out(MAGIC, MAGIC_LEN);
    put_varint(out, REC_FORMAT);
    put_varint(out, strlen(KLOB_GAME_VERSION));
    out += KLOB_GAME_VERSION;
    put_u32(out, seed);
    out += (char)((config ? HEADER_CONFIG : 0) | (audio ? HEADER_AUDIO : 0));
    put_varint(out, config ? config->size() : 0);
    if (config)
        out += *config;
    seal(out);
    return out;
}

void RecEncoder::PutEvent(std::string& out, const SDL_Event& e)
{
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
        put_varint(out, (Uint32)e.resize.w & 0xffff);
        put_varint(out, (Uint32)e.resize.h & 0xffff);
        break;
    default:
        break;
    }
}

void RecEncoder::Frame(const std::vector<ClockRun>& runs, Uint32 eventCount,
                       const std::string& events, const std::vector<Uint8>& answers,
                       const Uint64* digest)
{
    Uint8 flags = (eventCount == 0 ? 0 : FRAME_EVENTS) | (answers.empty() ? 0 : FRAME_ANSWERS) |
                  (digest ? FRAME_DIGEST : 0);
    payload += (char)flags;
    put_varint(payload, runs.size());
    for (const ClockRun& r : runs) {
        put_varint(payload, zigzag((Sint32)(r.value - last)));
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

std::string RecEncoder::End(Uint32 frames, Uint64 digest)
{
    std::string out;
    out += (char)TAG_END;
    put_varint(out, frames);
    put_u64(out, digest);
    seal(out);
    return out;
}

RecStatus read_recording(const Uint8* data, size_t size, Recording& r, std::string& why)
{
    r = Recording();
    if (size < MAGIC_LEN || memcmp(data, MAGIC, MAGIC_LEN) != 0) {
        why = "not a KLOB recording";
        return REC_NOT_RECORDING;
    }
    In in(data, size);
    in.Take(MAGIC_LEN);
    Uint64 format = in.Varint(10);
    if (in.Ok() && format != REC_FORMAT) {
        why = "a recording of another format (" + std::to_string(format) + "; this game reads " +
              std::to_string((int)REC_FORMAT) + ")";
        return REC_OTHER_VERSION;
    }
    Uint32 vlen = in.Below(64);
    const Uint8* v = in.Take(vlen);
    r.seed = in.U32();
    Uint8 flags = in.Byte();
    if (flags & ~(HEADER_CONFIG | HEADER_AUDIO))
        in.bad = true;
    Uint32 clen = in.Below((Uint64)REC_MAX_FILE + 1);
    if (clen != 0 && !(flags & HEADER_CONFIG))
        in.bad = true;
    const Uint8* c = in.Take(clen);
    size_t headerEnd = in.Pos();
    Uint32 crc = in.U32();
    if (!in.Ok() || !sum_ok(crc, data, headerEnd)) {
        why = in.short_ ? "the recording ends inside its header" : "the header is damaged";
        return REC_DAMAGED;
    }
    r.gameVersion.assign((const char*)v, vlen);
    r.hasConfig = (flags & HEADER_CONFIG) != 0;
    r.audio = (flags & HEADER_AUDIO) != 0;
    r.config.assign((const char*)c, clen);
    if (r.gameVersion != KLOB_GAME_VERSION) {
        why = "recorded by KLOB version " + r.gameVersion + "; this is version " + KLOB_GAME_VERSION;
        return REC_OTHER_VERSION;
    }

    Uint32 last = 0;
    while (in.Left() > 0) {
        size_t start = in.Pos();
        Uint8 tag = in.Byte();
        if (tag == TAG_END) {
            Uint32 frames = in.U32v();
            Uint64 digest = in.U64();
            Uint32 sum = in.U32();
            if (in.short_)
                break;
            if (!in.Ok() || !sum_ok(sum, data + start, in.Pos() - 4 - start) ||
                frames != r.frames.size() || in.Left() != 0) {
                why = "the end record is damaged (byte " + std::to_string(start) + ")";
                return REC_DAMAGED;
            }
            r.ended = true;
            r.endDigest = digest;
            return REC_OK;
        }
        if (tag != TAG_BLOCK) {
            why = "damaged at byte " + std::to_string(start);
            return REC_DAMAGED;
        }
        Uint32 frames = in.Below(1u << 20);
        Uint32 len = in.U32v();
        const Uint8* payload = in.Take(len);
        Uint32 sum = in.U32();
        if (in.short_)
            break;
        if (!in.Ok() || frames == 0 || !sum_ok(sum, data + start, in.Pos() - 4 - start)) {
            why = "block at byte " + std::to_string(start) + " is damaged";
            return REC_DAMAGED;
        }
        In body(payload, len);
        if (!get_frames(body, frames, last, r)) {
            why = "block at byte " + std::to_string(start) + " holds frames that cannot be read";
            return REC_DAMAGED;
        }
    }
    why = "cut short after frame " + std::to_string(r.frames.size());
    return REC_CUT_SHORT;
}

#endif
