/*
 * Turns the arguments into an error status, a replay run to its end, or a game to be played.
 * session_begin first gathers the options, then refuses combinations that contradict each other,
 * and only after that runs the replay or arms the recorder, so a wrong command line does nothing
 * beyond printing the usage.
 */
#ifndef __EMSCRIPTEN__

#include "klob/cmdline.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "klob/record.h"
#include "klob/replay.h"

namespace {

const char DEFAULT_RECORDING[] = "last-session.klobrec";

int usage(const char* why)
{
    fprintf(stderr,
            "klob: %s\n"
            "usage: klob [--record FILE | --no-record]\n"
            "       klob --replay FILE [--check | --dump-at FRAME|end]\n",
            why);
    return 2;
}

bool frame_number(const char* s, long& out)
{
    if (strcmp(s, "end") == 0) {
        out = -1;
        return true;
    }
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    // Refuses empty text, trailing characters as in "12x", and negatives, since -1 already stands
    // for "end".
    if (!*s || *end || v < 0)
        return false;
    out = v;
    return true;
}

}  // namespace

int session_begin(int argc, char** argv)
{
    std::string record = DEFAULT_RECORDING;
    // Recording is on by default, so recordNamed is what tells an explicit --record from the
    // default when conflicts are checked.
    bool recording = true, recordNamed = false, replaying = false;
    ReplayArgs replay;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // An option that lacks its value falls through to the unknown-argument error.
        bool more = i + 1 < argc;
        if (arg == "--record" && more) {
            record = argv[++i];
            recordNamed = true;
        } else if (arg == "--no-record") {
            recording = false;
        } else if (arg == "--replay" && more) {
            replay.file = argv[++i];
            replaying = true;
        } else if (arg == "--check") {
            replay.check = true;
        } else if (arg == "--dump-at" && more) {
            replay.dump = true;
            if (!frame_number(argv[++i], replay.dumpAt))
                return usage("--dump-at takes a frame number or \"end\"");
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if ((replay.check || replay.dump) && !replaying)
        return usage("--check and --dump-at go with --replay FILE");
    if (replay.check && replay.dump)
        return usage("--check or --dump-at, not both");
    if (replaying && (recordNamed || !recording))
        return usage("a replay records nothing: --record and --no-record do not go with it");
    if (recordNamed && !recording)
        return usage("--record or --no-record, not both");
    if (replaying)
        return replay_run(replay);
    if (recording)
        session_recorder().Arm(record);
    return -1;
}

#endif
