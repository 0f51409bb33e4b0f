#ifndef __EMSCRIPTEN__

#include "replay/replay.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/ticks.h"
#include "klob/klob.h"
#include "media/media.h"
#include "replay/dump.h"
#include "replay/player.h"

enum {
    MAX_SPEED = 16,
    SHOW_EVERY_MS = 16   // at a higher speed, the frames shown at most this often
};

namespace {

// Every file of the game's media. Without one a replay neither shows nor
// sounds as the game did, and may not do what it did: a missing image makes
// its blits fail, and a failed blit reloads every image and puts off a
// pending line break.
const char* const MEDIA_FILES[] = {
    "background.png", "ball-bounce.png", "ball-die.png", "ball-ignore.png", "ball-join.png",
    "gameover.png", "icon.png", "klob.png", "next.png", "pieces-xmas.png", "pieces.png",
    "playzone.png", "rulespark.png", "score.png", "stack-break.png", "stack-die.png",
    "stack-ignore.png", "stack-join.png", "stack-linebreak.png", "tetrad-break.png",
    "tetrad-die.png", "tetrad-drop.png", "tetrad-ignore.png", "tetrad-join.png", "tetrad-move.png",
    "tetrad-rotate.png", "text.png", "textbox.png", "time.png", "timeup.png", "youlose.png",
    "bounce1.wav", "bounce2.wav", "newrule.wav", "plop1.wav", "swish1.wav", "swish2.wav",
    "tick.wav", "toing.wav", "twobits.wav", "wee1.wav",
    "bouncing-ball.ogg", "crystal-rows.ogg", "deep-drop.ogg", "klob-theme.ogg",
    "last-line-standing.ogg", "midnight-well.ogg", "neon-tetrads.ogg", "paddle-shuffle.ogg",
    "rule-change-rag.ogg", "slow-descent.ogg", "stack-attack.ogg",
};

// The whole file, refused on its size before it is read; one that grows
// while it is read (or a pipe) is refused once it is past the limit.
bool load_file(const std::string& path, std::vector<Uint8>& data, std::string& why)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        why = strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size > (off_t)REC_MAX_FILE) {
            fclose(f);
            why = "too large for a recording";
            return false;
        }
        data.reserve((size_t)st.st_size);
    }
    Uint8 buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        if (n > REC_MAX_FILE - data.size()) {
            fclose(f);
            why = "too large for a recording";
            return false;
        }
        data.insert(data.end(), buf, buf + n);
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
        home = here;
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/klob-replay-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            why = std::string("scratch directory: ") + strerror(errno);
            return false;
        }
        dir = name.data();
        char media[PATH_MAX];
        if (!realpath("media", media) || symlink(media, (dir + "/media").c_str()) != 0) {
            why = std::string("media link: ") + strerror(errno);
            return false;
        }
        if (r.hasConfig) {
            FILE* f = fopen((dir + "/klob-config").c_str(), "wb");
            bool ok = f && fwrite(r.config.data(), 1, r.config.size(), f) == r.config.size();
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
        if (dir.empty())
            return;
        if (chdir(home.c_str()) != 0) {
            // The scratch directory goes all the same.
        }
        std::error_code ignored;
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
                case SDLK_SPACE: paused = !paused; based = false; break;
                case SDLK_RIGHT:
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
            Uint32 due = realBase + (recNow - recBase) / (Uint32)speed;
            if ((Sint32)(due - now) <= 0)
                return true;
            SDL_Delay(due - now > 10 ? 10 : due - now);
        }
    }

    bool Show()
    {
        Uint32 now = clock_ticks();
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
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1)
        ;
}

std::string verdict(const Player& p, const Recording& r, GameShell& g, bool stopped, int& rc)
{
    char line[512];
    rc = 0;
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
    if (p.FirstMismatch())
        out += "\n  the last frame found in step: " + std::to_string(p.FirstMismatch() > REC_DIGEST_EVERY
                                                                 ? p.FirstMismatch() - REC_DIGEST_EVERY
                                                                 : 0) +
               " (digests are kept every " + std::to_string((int)REC_DIGEST_EVERY) + " frames)";
    if (p.FirstUneven()) {
        snprintf(line, sizeof(line),
                 "\n  frame %u took a different number of clock readings, events or answers "
                 "than it recorded",
                 (unsigned)p.FirstUneven());
        out += line;
    }
    return out;
}

// What a replay from here lacks of the game's media, as a reason; "" when
// nothing.
std::string media_lacking()
{
    std::vector<std::string> missing = missing_media("media");
    if (missing.empty())
        return "";
    char here[PATH_MAX];
    std::string where = getcwd(here, sizeof(here)) ? here : "the working directory";
    if (missing.size() == sizeof(MEDIA_FILES) / sizeof(MEDIA_FILES[0]))
        return "no media directory in " + where + ": a replay needs the game's media";
    std::string out = "the media directory in " + where + " lacks ";
    for (size_t i = 0; i < missing.size(); i++)
        out += (i ? ", " : "") + missing[i];
    return out + ": a replay needs every file of the game's media to keep in step";
}

}  // namespace

std::vector<std::string> missing_media(const std::string& dir)
{
    std::vector<std::string> out;
    for (const char* name : MEDIA_FILES) {
        std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), R_OK) != 0)
            out.push_back(name);
    }
    return out;
}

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
    if (status >= REC_NOT_RECORDING) {
        fprintf(stderr, "klob: %s cannot be played: %s\n", file, why.c_str());
        return 2;
    }
    if (status == REC_CUT_SHORT)
        fprintf(stderr, "klob: %s was %s: it has no final digest\n", file, why.c_str());
    Uint32 frames = (Uint32)rec.frames.size();
    Uint32 stopAt = frames;
    if (a.dump && a.dumpAt >= 0) {
        if (a.dumpAt > (long)frames) {
            fprintf(stderr, "klob: %s has %u frames: there is no frame %ld\n", file,
                    (unsigned)frames, a.dumpAt);
            return 2;
        }
        stopAt = (Uint32)a.dumpAt;
    }
    why = media_lacking();
    if (!why.empty()) {
        fprintf(stderr, "klob: cannot replay %s: %s\n", file, why.c_str());
        return 2;
    }
    bool headless = a.check || a.dump;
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
    GameShell g;
    Player player;
    player.Load(rec);
    player.SetShell(&g);
    replay_attach(&player);

    start_sdl();
    std::string result;
    int rc = 0;
    {
        Quiet quiet;
        shell_startup(g);
        if (rec.audio && !Mix_QuerySpec(nullptr, nullptr, nullptr))
            fprintf(stderr, "klob: the recording was made with sound, which does not start here: "
                            "it may not keep in step\n");
        Watch watch;
        bool stopped = false;
        if (!headless) {
            SDL_WM_GrabInput(SDL_GRAB_OFF);
            SDL_EnableKeyRepeat(0, 0);
        }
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
    replay_attach(nullptr);
    fputs(result.c_str(), stdout);
    fflush(stdout);
    return rc;
}

#endif
