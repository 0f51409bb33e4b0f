// The recording file: a header (format, game version, the start-up seed,
// the settings file as read), then blocks of frames (each frame's clock
// readings, polled events, outside answers and now and then a digest of the
// state), each block with its own checksum, and an end record with the
// digest of the final state. A file cut short after any whole block is a
// readable recording without an end.
#ifndef KLOB_REPLAY_RECFILE_H
#define KLOB_REPLAY_RECFILE_H

#include <SDL.h>

#include <string>
#include <vector>

// The game's version ("1.0.0"), project()'s in the top CMakeLists: the
// package's too, and what --version shows. A recording plays back in step
// only on a game that behaves as the one that made it, so it plays only on
// the version that made it: raise the version with every change that
// changes a game's course, and re-record with make rerecord.
extern const char* const KLOB_GAME_VERSION;

enum {
    REC_FORMAT = 1,
    REC_DIGEST_EVERY = 16,     // frames between periodic digests
    REC_BLOCK_FRAMES = 64,     // frames in a full block
    REC_MAX_FILE = 256 << 20   // the largest recording the player reads
};

// A run of equal clock readings.
struct ClockRun {
    Uint32 value;
    Uint32 count;
};

struct RecFrame {
    Uint32 runAt, runCount;       // into Recording::runs
    Uint32 eventAt, eventCount;   // into Recording::events
    Uint32 answerAt, answerCount; // into Recording::answers
    bool hasDigest;
    Uint64 digest;
};

struct Recording {
    std::string gameVersion;
    Uint32 seed = 0;
    bool hasConfig = false;       // klob-config existed at start-up
    bool audio = false;           // the audio device opened at start-up
    std::string config;           // its bytes
    std::vector<RecFrame> frames;
    std::vector<ClockRun> runs;
    std::vector<SDL_Event> events;
    std::vector<Uint8> answers;
    bool ended = false;           // the end record was read
    Uint64 endDigest = 0;
};

enum RecStatus {
    REC_OK = 0,         // whole, with its end
    REC_CUT_SHORT,      // whole blocks, then the file stops: no end record
    REC_NOT_RECORDING,  // no header of this format
    REC_OTHER_VERSION,  // made by another version of the game or format
    REC_DAMAGED         // a checksum or a value that cannot be right
};

// Reads a whole file's bytes into out. why says what is wrong for the
// statuses from REC_NOT_RECORDING on, and where a cut-short file stops.
RecStatus read_recording(const Uint8* data, size_t size, Recording& out, std::string& why);

// The writer's side: the bytes of a header, of a block of frames and of
// the end record.
class RecEncoder {
public:
    static std::string Header(Uint32 seed, const std::string* config, bool audio);

    // One frame's clock readings, its polled events (eventCount of them,
    // as PutEvent wrote them) and answers, and a digest when one is due,
    // appended to the block being built.
    void Frame(const std::vector<ClockRun>& runs, Uint32 eventCount, const std::string& events,
               const std::vector<Uint8>& answers, const Uint64* digest);
    int BlockFrames() const { return frames; }
    size_t BlockBytes() const { return payload.size(); }
    // The block built so far, ready to be written; starts the next one.
    std::string TakeBlock();
    static std::string End(Uint32 frames, Uint64 digest);

    // An event as the block holds it, appended to out.
    static void PutEvent(std::string& out, const SDL_Event& e);

private:
    std::string payload;
    int frames = 0;
    Uint32 last = 0;   // the clock reading before the next frame's first
};

Uint32 rec_crc32(const void* data, size_t size);

#endif
