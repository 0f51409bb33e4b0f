// Recording a session: the clock readings, events and outside answers of
// every frame, written in blocks as the game runs.
#ifndef KLOB_REPLAY_RECORD_H
#define KLOB_REPLAY_RECORD_H

#include <SDL.h>

#include <string>
#include <vector>

#include "replay/recfile.h"

struct GameShell;

// The file takes the place of the last recording once its header is
// written (a new file renamed over it), and grows by whole checked blocks
// of frames about once a second, so a session killed at any moment leaves
// either the previous recording or the new one up to its last block.
class Recorder {
public:
    // From now on every clock reading is kept and the session's hooks come
    // here; the file is made at Start.
    void Arm(const std::string& path);
    void Disarm();
    // The shell whose state the hooks' frame ends and end take their
    // digests of: given before its first frame.
    void SetShell(GameShell* g) { shell = g; }
    GameShell* Shell() const { return shell; }
    bool Armed() const { return armed; }
    bool Writing() const { return fd >= 0; }
    const std::string& Path() const { return path; }

    // Start-up: the seed and the settings file as they are now. The file
    // is made at the end of the first frame, when the audio device has
    // been opened or not.
    void Start(Uint32 seed);
    void Clock(Uint32 t);
    void Event(const SDL_Event& e);
    void Answer(bool a);
    void FrameEnd(GameShell& g);
    // The digest of the state the session ended in; the file is closed.
    // The next Start begins another recording.
    void End(GameShell& g);

private:
    bool armed = false;
    GameShell* shell = nullptr;
    std::string path;
    int fd = -1;
    bool started = false;           // Start seen, the file not made yet
    Uint32 seed = 0;
    bool hasConfig = false;
    std::string config;
    Uint32 frame = 0;
    RecEncoder encoder;
    std::vector<ClockRun> runs;     // the frame in progress
    std::string events;
    Uint32 eventCount = 0;
    std::vector<Uint8> answers;

    void ClearFrame();
    void Create(bool audio);
    bool Write(const std::string& bytes);
    void Stop(const char* why);
};

// The recorder of this process.
Recorder& session_recorder();

#endif
