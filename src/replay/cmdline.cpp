/*
 * Turns the command line into one of three outcomes: an answer printed at once, a replay run to
 * its end, or a game left for the caller to play. The arguments are first gathered into flags,
 * then combinations that contradict each other are refused, and only then does anything start.
 * Standard output is set up before all this because setvbuf must precede any other use of the
 * stream. A browser build leaves all of it out.
 */
#ifndef __EMSCRIPTEN__

#include "replay/cmdline.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/lock.h"
#include "replay/recfile.h"
#include "replay/record.h"
#include "replay/replay.h"

namespace {

const char DEFAULT_RECORDING[] = "last-session.klobrec";

const char USAGE[] =
    "usage: klob [--record FILE | --no-record]\n"
    "       klob --replay FILE [--check | --dump-at FRAME|end]\n"
    "       klob --help | --version\n";

const char HELP[] =
    "KLOB plays in its working directory: it reads media/ there and keeps its\n"
    "settings and high scores in klob-config beside it. Each game records itself.\n"
    "\n"
    "  --record FILE      record into FILE instead of last-session.klobrec\n"
    "  --no-record        do not record\n"
    "  --replay FILE      play the recording FILE back in a window\n"
    "    --check          replay without a window: is the game in step with it?\n"
    "    --dump-at FRAME  replay without a window and print the state at the end\n"
    "                     of FRAME (0 is the start, end the last frame)\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when all went well; 1 when the display cannot be opened or\n"
    "KLOB is already running in this folder, and for a replay out of step; 2\n"
    "for a wrong command line and for a recording that cannot be played (a file\n"
    "that cannot be read, a damaged or another version's recording, media\n"
    "missing).\n";

// Returns the exit status as well as printing, so that a caller can report and leave in one
// statement.
int usage(const std::string& why)
{
    fprintf(stderr, "klob: %s\n%s", why.c_str(), USAGE);
    return 2;
}

// Stores -1 for "end". Negative numbers are refused, so -1 in out can only mean the last frame. An
// empty string or trailing characters, as in "12x", fail too.
bool frame_number(const char* s, long& out)
{
    if (strcmp(s, "end") == 0) {
        out = -1;
        return true;
    }
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (!*s || *end || v < 0)
        return false;
    out = v;
    return true;
}

// The value after argv[i], or null when there is none (the end of the line,
// or another option).
const char* value_of(int argc, char** argv, int i)
{
    // Only a double dash marks an option, so "-x" is taken as a value. A file whose name starts
    // with two dashes has to be written with a path, as in "./--x".
    if (i + 1 >= argc || strncmp(argv[i + 1], "--", 2) == 0)
        return nullptr;
    return argv[i + 1];
}

// -1 to play on; 1 when another game holds the folder.
int lock_folder()
{
    std::string who, why;
    switch (session_lock().Take(LOCK_FILE, who, why)) {
    case LOCK_BUSY: {
        char here[PATH_MAX];
        // The text in who follows the folder's name directly, so it has to bring its own leading
        // space or punctuation.
        fprintf(stderr,
                "klob: KLOB is already running in %s%s: one game at a time per folder, "
                "so that neither loses the other's settings, scores or recording\n",
                getcwd(here, sizeof(here)) ? here : "this folder", who.c_str());
        return 1;
    }
    case LOCK_FAILED:
        // Failing to lock is not the same as finding the folder taken: the game goes on without
        // the protection, and -1 is returned as after a successful lock.
        printf("Cannot lock the folder against a second game (%s); playing all the same\n",
               why.c_str());
        break;
    default:
        break;
    }
    return -1;
}

}  // namespace

int session_begin(int argc, char** argv)
{
    // Whole lines reach a log as they are printed, so that a game that dies
    // leaves its last ones.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::string record = DEFAULT_RECORDING;
    bool recording = true, recordNamed = false, replaying = false;
    ReplayArgs replay;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const char* value = value_of(argc, argv, i);
        // Answered on the spot, so arguments after it are not looked at, while a wrong one before
        // it has already ended the run with status 2.
        if (arg == "--help") {
            printf("%s\n%s", USAGE, HELP);
            return 0;
        } else if (arg == "--version") {
            printf("KLOB %s\n", KLOB_GAME_VERSION);
            return 0;
        } else if (arg == "--record" || arg == "--replay") {
            if (!value)
                return usage(arg + " needs a file name");
            if (arg == "--record") {
                // A repeated option overwrites the earlier value, so the last file named counts.
                // The flag is needed because record already holds the default name and cannot show
                // whether one was given.
                record = value;
                recordNamed = true;
            } else {
                replay.file = value;
                replaying = true;
            }
            // Steps over the value, which would otherwise be read as an argument of its own and
            // refused as unknown.
            i++;
        } else if (arg == "--no-record") {
            recording = false;
        } else if (arg == "--check") {
            replay.check = true;
        } else if (arg == "--dump-at") {
            replay.dump = true;
            if (!value || !frame_number(value, replay.dumpAt))
                return usage("--dump-at takes a frame number or \"end\"");
            i++;
        } else {
            return usage("unknown argument " + arg);
        }
    }
    // Tested after the loop so that order does not matter: "--check --replay FILE" is as good as
    // the reverse.
    if ((replay.check || replay.dump) && !replaying)
        return usage("--check and --dump-at go with --replay FILE");
    if (replay.check && replay.dump)
        return usage("--check or --dump-at, not both");
    if (replaying && (recordNamed || !recording))
        return usage("a replay records nothing: --record and --no-record do not go with it");
    if (recordNamed && !recording)
        return usage("--record or --no-record, not both");
    // A replay leaves here, before the lock is taken and the recorder armed.
    if (replaying)
        return replay_run(replay);
    // Before anything of the folder's is read or written.
    int locked = lock_folder();
    // Zero or more is an exit status; -1 lets the start go on.
    if (locked >= 0)
        return locked;
    if (recording)
        session_recorder().Arm(record);
    return -1;
}

#endif
