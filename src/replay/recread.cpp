// Reading a recording: the header, then block by block, each checked
// before its frames are taken.
#ifndef __EMSCRIPTEN__

#include "replay/recfile.h"

#include <string.h>

#include "replay/recformat.h"

namespace {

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
        // Past the end every read gives 0 and sets short_, so a caller can read several fields in
        // a row and test Ok once after them.
        if (pos >= size) {
            short_ = true;
            return 0;
        }
        return data[pos++];
    }

    // Seven bits a byte, lowest first, the top bit set on all but the last: 0xAC 0x02 is 0x2C + (2
    // << 7) = 300. A value still going on after maxBytes is bad, not short.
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

    // Five bytes carry 35 bits; the cast keeps the low 32.
    Uint32 U32v() { return (Uint32)Varint(5); }

    // The limit itself is refused: Below(64) takes 0 to 63. A failure gives 0, so a count read
    // this way starts no loop.
    Uint32 Below(Uint64 limit)
    {
        Uint64 v = Varint(10);
        if (Ok() && v >= limit)
            bad = true;
        return Ok() ? (Uint32)v : 0;
    }

    // Lowest byte first, whatever the machine's own order: 78 56 34 12 is 0x12345678.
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

    // Returns a pointer into the caller's bytes, not a copy, and null when fewer than n are left.
    // Comparing n with what is left, rather than adding it to pos, cannot overflow.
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

// The mirror of RecEncoder::PutEvent: events carry no length, so both must read and write the same
// fields in the same order and width, or everything after the event is misread.
bool get_event(In& in, SDL_Event& e)
{
    // Fields the file does not hold come out as zero, among them the message pointer of an
    // SDL_SYSWMEVENT.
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
        // Every 16-bit zigzag code is a valid Sint16: 5 gives -3 and 65535 gives -32768.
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
        // User events are taken with their type alone, as they were written; any other type not
        // listed above is damage.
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
        // A run takes at least two bytes, one for the step and one for the count, so more runs
        // than half the bytes left cannot be right.
        Uint32 runs = in.Below(in.Left() / 2 + 1);
        fr.runAt = (Uint32)r.runs.size();
        fr.runCount = runs;
        for (Uint32 i = 0; i < runs && in.Ok(); i++) {
            ClockRun run;
            // Each reading is stored as its step from the one before: after 100, a 32 decodes to
            // +16 and gives 116. last belongs to the caller because the steps carry on from block
            // to block. The sum is unsigned, so a clock that wraps past 2^32 still works.
            last += (Uint32)unzigzag(in.U32v());
            run.value = last;
            // Stored less one, so 0 is a single reading; a stored 0xFFFFFFFF wraps to 0 here and
            // is refused.
            run.count = in.U32v() + 1;
            if (run.count == 0)
                in.bad = true;
            r.runs.push_back(run);
        }
        fr.eventAt = (Uint32)r.events.size();
        if (flags & FRAME_EVENTS) {
            // Each event takes at least one byte, so the bytes left bound the count; the same goes
            // for answers.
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
    // Bytes left over mean that the block's frame count and its payload disagree.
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

RecStatus read_recording(const Uint8* data, size_t size, Recording& r, std::string& why)
{
    r = Recording();
    if (size < MAGIC_LEN || memcmp(data, MAGIC, MAGIC_LEN) != 0) {
        why = "not a KLOB recording";
        return REC_NOT_RECORDING;
    }
    In in(data, size);
    in.Take(MAGIC_LEN);
    // Checked before anything further is read, since another format may lay out the rest, its
    // checksum included, in another way.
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
    // Settings bytes without the flag that says a settings file existed contradict each other.
    if (clen != 0 && !(flags & HEADER_CONFIG))
        in.bad = true;
    const Uint8* c = in.Take(clen);
    // The checksum covers everything from the magic up to here, but not itself.
    size_t headerEnd = in.Pos();
    Uint32 crc = in.U32();
    if (!in.Ok() || !sum_ok(crc, data, headerEnd)) {
        why = in.short_ ? "the recording ends inside its header" : "the header is damaged";
        return REC_DAMAGED;
    }
    // Copied only now: v and c are null when the header was cut short, and the check above has
    // ruled that out.
    r.gameVersion.assign((const char*)v, vlen);
    r.hasConfig = (flags & HEADER_CONFIG) != 0;
    r.audio = (flags & HEADER_AUDIO) != 0;
    r.config.assign((const char*)c, clen);
    // Compared after the checksum, so that a damaged version string is reported as damage and not
    // as another version. The header's fields are already filled in at this point.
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
            // Tested before the checksum: a record that runs past the end of the file is a cut,
            // not damage, and the blocks before it still count.
            if (in.short_)
                break;
            // The sum covers the tag up to the sum's own 4 bytes. With 300 frames that is 1 + 2 +
            // 8 = 11 bytes. The end record must also agree with the frames read and be the last
            // thing in the file.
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
        // A reader of its own keeps the frames inside this payload. Running out of bytes here is
        // damage, since the block was whole.
        In body(payload, len);
        if (!get_frames(body, frames, last, r)) {
            why = "block at byte " + std::to_string(start) + " holds frames that cannot be read";
            return REC_DAMAGED;
        }
    }
    // Reached when the file stops between records or inside one; r holds the frames of the whole
    // blocks.
    why = "cut short after frame " + std::to_string(r.frames.size());
    return REC_CUT_SHORT;
}

#endif
