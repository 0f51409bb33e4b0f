/*
 * Plays a recording back through the game and reports whether it kept in step. replay_run reads
 * the file, chooses the SDL drivers, moves into a Scratch directory, attaches a Player and steps
 * the game frame by frame, with Watch setting the pace when there is a window. It returns 2 when
 * the replay could not begin, 1 when it is found out of step and 0 otherwise. The order matters:
 * the environment is set before start_sdl, and the player is attached before start-up and detached
 * after shut-down.
 */
#ifndef __EMSCRIPTEN__

#include "klob/replay.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/ticks.h"
#include "klob/dump.h"
#include "klob/klob.h"
#include "klob/player.h"
#include "media/media.h"

enum {
    MAX_SPEED = 16,
    SHOW_EVERY_MS = 16   // at a higher speed, the frames shown at most this often
};

namespace {

bool load_file(const std::string& path, std::vector<Uint8>& data, std::string& why)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        why = strerror(errno);
        return false;
    }
    Uint8 buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        data.insert(data.end(), buf, buf + n);
        // Tested after each chunk, so at most 64 KiB beyond the limit is ever held. A file of
        // exactly the limit is accepted.
        if (data.size() > REC_MAX_FILE) {
            fclose(f);
            why = "too large for a recording";
            return false;
        }
    }
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed)
        why = "read error";
    return !failed;
}

// The replay runs in a scratch working directory holding the recorded
// settings file and a link to the media here, so that the shut-down's save
// and a screenshot land there and are thrown away with it.
class Scratch {
public:
    bool Enter(const Recording& r, std::string& why)
    {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof(here))) {
            why = strerror(errno);
            return false;
        }
        // Kept for the destructor, which leaves the scratch directory before it removes it.
        home = here;
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/klob-replay-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            why = std::string("scratch directory: ") + strerror(errno);
            return false;
        }
        // Set as soon as the directory exists, so that the destructor removes it even when a later
        // step fails.
        dir = name.data();
        char media[PATH_MAX];
        // Made absolute while still in the starting directory; a relative link would be looked up
        // from inside the scratch directory.
        if (realpath("media", media)) {
            if (symlink(media, (dir + "/media").c_str()) != 0) {
                why = std::string("media link: ") + strerror(errno);
                return false;
            }
        } else {
            fprintf(stderr, "klob: no media directory here: the replay shows nothing and may "
                            "not keep in step\n");
        }
        if (r.hasConfig) {
            FILE* f = fopen((dir + "/klob-config").c_str(), "wb");
            bool ok = f && fwrite(r.config.data(), 1, r.config.size(), f) == r.config.size();
            // fclose writes out what is still buffered, so a full disk may show only here.
            if (f && fclose(f) != 0)
                ok = false;
            if (!ok) {
                why = "cannot write the recorded settings";
                return false;
            }
        }
        if (chdir(dir.c_str()) != 0) {
            why = strerror(errno);
            return false;
        }
        return true;
    }

    ~Scratch()
    {
        // Empty when Enter made no directory, and then there is nothing to undo.
        if (dir.empty())
            return;
        if (chdir(home.c_str()) != 0) {
            // The scratch directory goes all the same.
        }
        std::error_code ignored;
        // remove_all takes away the media link itself and not the directory it points to. The
        // error code keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }

private:
    std::string home;
    std::string dir;
};

// The game's own lines go nowhere while it replays.
class Quiet {
public:
    Quiet()
    {
        // Lines already buffered belong to the real output, so they are sent before descriptor 1
        // is turned away.
        fflush(stdout);
        saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~Quiet()
    {
        // Flushed while descriptor 1 still leads to /dev/null; after the dup2 the game's buffered
        // lines would come out on the real output.
        fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }

private:
    int saved = -1;
};

// Playback in the window: the keys, the pace.
class Watch {
public:
    // Before a frame that starts at the recorded time recNow: handles the
    // keys, waits while paused and until the frame is due. False when the
    // viewer has ended the replay.
    bool Before(Uint32 recNow)
    {
        for (;;) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT)
                    return false;
                if (e.type != SDL_KEYDOWN)
                    continue;
                switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_q: return false;
                // Clearing based makes this pass take new base times, so the time spent paused is
                // not counted as time the replay has to catch up.
                case SDLK_SPACE: paused = !paused; based = false; break;
                case SDLK_RIGHT:
                    // Speeds are powers of two from 1 to 16, so doubling cannot pass MAX_SPEED.
                    speed = speed < MAX_SPEED ? speed * 2 : MAX_SPEED;
                    based = false;
                    break;
                case SDLK_LEFT:
                    speed = speed > 1 ? speed / 2 : 1;
                    based = false;
                    break;
                default: break;
                }
            }
            Uint32 now = clock_ticks();
            if (!based)
                Caption();
            if (!based) {
                realBase = now;
                recBase = recNow;
                based = true;
            }
            if (paused) {
                SDL_Delay(10);
                continue;
            }
            // Recorded time since the base, divided by the speed: with realBase 5000, recBase 1000
            // and recNow 1400 at 4x, the frame is due at 5100. A change of speed takes a new base,
            // so it acts only on the time from there on.
            Uint32 due = realBase + (recNow - recBase) / (Uint32)speed;
            // The signed difference keeps the comparison right when the millisecond counter wraps.
            if ((Sint32)(due - now) <= 0)
                return true;
            // Waits in steps of at most 10 ms, so that a key is answered soon.
            SDL_Delay(due - now > 10 ? 10 : due - now);
        }
    }

    bool Show()
    {
        Uint32 now = clock_ticks();
        // Only the showing is thinned out: the game still steps through every frame, and at single
        // speed each one is shown.
        if (speed > 1 && now - shownAt < SHOW_EVERY_MS)
            return false;
        shownAt = now;
        return true;
    }

    // The window's title says how the replay runs.
    void Caption()
    {
        char title[64];
        snprintf(title, sizeof(title), "KLOB! replay%s%s", paused ? ", paused" : "",
                 speed > 1 ? (", " + std::to_string(speed) + "x").c_str() : "");
        SDL_WM_SetCaption(title, nullptr);
    }

private:
    int speed = 1;
    bool paused = false;
    bool based = false;
    Uint32 realBase = 0, recBase = 0, shownAt = 0;
};

// What the game pushed for itself during the frame: the recording already
// holds the events it read back, and the viewer's keys must not be
// mistaken for them.
void drop_pushed()
{
    SDL_Event e;
    // SDL_PeepEvents takes what is queued without pumping for new input. Anything but 1, an empty
    // queue or an error, ends the loop.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1)
        ;
}

std::string verdict(const Player& p, const Recording& r, GameShell& g, bool stopped, int& rc)
{
    char line[512];
    rc = 0;
    // A digest mismatch is tested first, so it is reported even when the viewer stopped early or
    // the game also ended too soon.
    if (p.FirstMismatch()) {
        rc = 1;
        snprintf(line, sizeof(line),
                 "out of step: the state first differed from the recording at frame %u", 
                 (unsigned)p.FirstMismatch());
    } else if (stopped) {
        snprintf(line, sizeof(line), "stopped at frame %u of %u: in step so far",
                 (unsigned)p.Frame(), (unsigned)p.Frames());
    } else if (p.Frame() < p.Frames()) {
        rc = 1;
        snprintf(line, sizeof(line),
                 "out of step: the game ended at frame %u, the recording at frame %u",
                 (unsigned)p.Frame(), (unsigned)p.Frames());
    } else if (r.ended) {
        // Reads the live state, so the verdict has to be made before shell_shutdown.
        if (state_digest(g) == r.endDigest) {
            snprintf(line, sizeof(line), "in step: %u frames, the final state matches the recording",
                     (unsigned)p.Frames());
        } else {
            rc = 1;
            snprintf(line, sizeof(line),
                     "out of step: the final state (frame %u) differs from the recording",
                     (unsigned)p.Frames());
        }
    } else {
        snprintf(line, sizeof(line),
                 "in step as far as the recording goes: it was cut short after frame %u and has "
                 "no final digest (the last digest, at frame %u, matched)",
                 (unsigned)p.Frames(), (unsigned)p.LastDigestFrame());
    }
    std::string out = line;
    // The digest before the failing one is the last known match: a mismatch at frame 48 gives 32,
    // one at frame 16 gives 0. The state may have parted at any frame in between.
    if (p.FirstMismatch())
        out += "\n  the last frame found in step: " + std::to_string(p.FirstMismatch() > REC_DIGEST_EVERY
                                                                 ? p.FirstMismatch() - REC_DIGEST_EVERY
                                                                 : 0) +
               " (digests are kept every " + std::to_string((int)REC_DIGEST_EVERY) + " frames)";
    // Added as a hint to where the trouble began; it does not change rc.
    if (p.FirstUneven()) {
        snprintf(line, sizeof(line),
                 "\n  frame %u took a different number of clock readings, events or answers "
                 "than it recorded",
                 (unsigned)p.FirstUneven());
        out += line;
    }
    return out;
}

}  // namespace

int replay_run(const ReplayArgs& a)
{
    const char* file = a.file.c_str();
    std::vector<Uint8> data;
    std::string why;
    if (!load_file(a.file, data, why)) {
        fprintf(stderr, "klob: cannot read %s: %s\n", file, why.c_str());
        return 2;
    }
    Recording rec;
    RecStatus status = read_recording(data.data(), data.size(), rec, why);
    data.clear();
    // Relies on the order of RecStatus: REC_OK and REC_CUT_SHORT come before this one and can be
    // played.
    if (status >= REC_NOT_RECORDING) {
        fprintf(stderr, "klob: %s cannot be played: %s\n", file, why.c_str());
        return 2;
    }
    if (status == REC_CUT_SHORT)
        fprintf(stderr, "klob: %s was %s: it has no final digest\n", file, why.c_str());
    Uint32 frames = (Uint32)rec.frames.size();
    Uint32 stopAt = frames;
    // A negative dumpAt leaves stopAt at the end of the recording; 0 dumps the state after
    // start-up, before a frame has run.
    if (a.dump && a.dumpAt >= 0) {
        if (a.dumpAt > (long)frames) {
            fprintf(stderr, "klob: %s has %u frames: there is no frame %ld\n", file,
                    (unsigned)frames, a.dumpAt);
            return 2;
        }
        stopAt = (Uint32)a.dumpAt;
    }
    bool headless = a.check || a.dump;
    // SDL reads its driver variables when it starts, so they are set here, over whatever the
    // environment held.
    if (headless)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The audio device as it was: whether it opened decides what start-up
    // does (and draws). A recording made without one replays with a device
    // that cannot open (a disk file where none can be made).
    if (!rec.audio) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null/klob-replay", 1);
    } else if (headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    Scratch scratch;
    if (!scratch.Enter(rec, why)) {
        fprintf(stderr, "klob: cannot replay %s: %s\n", file, why.c_str());
        return 2;
    }
    Player player;
    player.Load(rec);
    // From here on clock readings come from the recording, so those taken during start-up use up
    // the first frame's runs.
    replay_attach(&player);

    start_sdl();
    std::string result;
    int rc = 0;
    {
        // Lasts until the end of this block, which is why the result is kept in a string and
        // printed after it. Messages on stderr still appear.
        Quiet quiet;
        GameShell g;
        shell_startup(g);
        if (rec.audio && !Mix_QuerySpec(nullptr, nullptr, nullptr))
            fprintf(stderr, "klob: the recording was made with sound, which does not start here: "
                            "it may not keep in step\n");
        Watch watch;
        bool stopped = false;
        if (!headless) {
            SDL_WM_GrabInput(SDL_GRAB_OFF);
            // Without key repeat, holding an arrow key changes the speed by one step only.
            SDL_EnableKeyRepeat(0, 0);
        }
        // Frame() moves on only in Player::FrameEnd, so the loop depends on that being reached in
        // each pass. g.quit ends it early when the game quits by itself.
        while (player.Frame() < stopAt && !g.quit) {
            if (!headless && !watch.Before(g.now)) {
                stopped = true;
                break;
            }
            screen_step(g);
            drop_pushed();
            if (!headless && watch.Show())
                SDL_Flip(g.screen);
            shell_frame_end(g);
        }
        if (a.dump) {
            if (player.Frame() < stopAt)
                result = "the game ended at frame " + std::to_string(player.Frame()) +
                         ", before frame " + std::to_string(stopAt) + " (out of step)\n";
            result += "frame " + std::to_string(player.Frame()) + " of " +
                      std::to_string(frames) + "\n" + state_text(g);
            rc = player.Frame() < stopAt ? 1 : 0;
        } else {
            result = verdict(player, rec, g, stopped, rc) + "\n";
        }
        // No fade to wait for.
        Mix_HaltMusic();
        shell_shutdown(g);
        SDL_Quit();
    }
    // play_tap reads through the attached pointer, so it is taken back before player goes out of
    // scope.
    replay_attach(nullptr);
    fputs(result.c_str(), stdout);
    fflush(stdout);
    return rc;
}

#endif
