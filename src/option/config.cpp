// The configuration file klob-config: writing it safely, reading it.
#include "option/option.h"

#include <fcntl.h>
#include <initializer_list>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ticks.h"
#include "option/tables.h"

// ---------------------------------------------------------------- tables

// Configuration keys of the rule flags, in file order; the "none" keys
// carry the second code of their pair.
struct RuleKey {
    const char* key;
    int code;
    int pair;                  // 0 when there is none
};

static const RuleKey RULE_KEYS[16] = {
    {"ballstacknone", 1024, 4096},
    {"stackkillsball", 4098, 0},
    {"stackbouncesball", 4097, 0},
    {"balljoinsstack", 1028, 0},
    {"ballkillsstack", 1027, 0},
    {"ballbreaksstack", 1025, 0},
    {"balllinebreakstack", 1026, 0},
    {"balltetradnone", 2048, 8192},
    {"tetradkillsball", 8194, 0},
    {"tetradbouncesball", 8193, 0},
    {"balljoinstetrad", 2054, 0},
    {"ballbreakstetrad", 2051, 0},
    {"ballkillstetrad", 2053, 0},
    {"balldropstetrad", 2052, 0},
    {"ballmovestetrad", 2049, 0},
    {"ballrotatestetrad", 2050, 0},
};

static const char* const KEY_NAMES[KEY_BINDINGS] = {
    "keytetleft", "keytetright", "keytetdown", "keytetcw", "keytetccw",
};

static const char* const SCORE_KEYS[SCORE_MODES] = {
    "scoremarathon", "score2min", "score5min", "score10min",
};

// ---------------------------------------------------------------- configuration file

// White space as scanf's %s and " " see it.
static bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A name as the file holds it: one word of 1 to 5 characters. An empty name,
// or one with white space, would make the reader take the next line's key as
// the name, so those characters go out as '_'.
static void file_name_word(const char* name, char out[SCORE_NAME_LEN + 1])
{
    size_t n = 0;
    for (; name[n] && n < SCORE_NAME_LEN; n++) {
        out[n] = is_space((unsigned char)name[n]) ? '_' : name[n];
    }
    if (n == 0)
        out[n++] = '_';
    out[n] = 0;
}

// The file's text, built line by line into a fixed buffer.
class ConfigText {
public:
    ConfigText(char* buf, size_t size) : out(buf), room(size), len(0), fits(size > 0)
    {
        if (fits)
            out[0] = 0;
    }
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!fits)
            return;
        va_list args;
        va_start(args, format);
        int n = vsnprintf(out + len, room - len, format, args);
        va_end(args);
        if (n < 0 || (size_t)n >= room - len)
            fits = false;
        else
            len += (size_t)n;
    }
    int Length() const { return fits ? (int)len : -1; }

private:
    char* out;
    size_t room;
    size_t len;
    bool fits;
};

int config_text(Option& o, char* out, size_t size)
{
    ConfigText t(out, size);
    auto line = [&](const char* key, int value) { t.Line("%s = %d\n", key, value); };

    t.Line("WARNING:_Edit_this_file_at_your_own_risk! = 0\n");
    line("fullscreen", (o.videoflags & SDL_FULLSCREEN) ? 1 : 0);
    line("music", o.music);
    line("soundfx", o.soundfx);
    line("marathon", o.marathon);
    line("level", o.level);
    line("speed", o.speed);
    line("junk", o.junk);
    line("padplacement", o.padplacement);
    line("padsize", o.padsize);
    line("tetspeedup", o.tetspeedup);
    line("ballspeedsup", o.ballspeedsup);
    line("randomrule", o.randomrule);
    line("rulefrequency", o.rulefrequency);
    line("videobpp", o.videobpp);
    line("audiobuffers", o.audiobuffers);
    line("audiofreq", o.audiofreq);
    for (int b = 0; b < KEY_BINDINGS; b++)
        line(KEY_NAMES[b], o.keys[b]);
    for (const RuleKey& r : RULE_KEYS)
        line(r.key, o.IsAllowed(r.code));
    for (int m = 0; m < SCORE_MODES; m++) {
        for (int p = 0; p < SCORE_PLACES; p++) {
            char name[SCORE_NAME_LEN + 1];
            file_name_word(o.highscorenames[m][p], name);
            t.Line("%s = %d : %s\n", SCORE_KEYS[m], o.highscores[m][p], name);
        }
    }
    return t.Length();
}

bool config_file_current(Option& o)
{
    char text[CONFIG_TEXT_MAX];
    int len = config_text(o, text, sizeof(text));
    if (len < 0 || !o.configfile)
        return false;
    FILE* f = fopen(o.configfile, "rb");
    if (!f)
        return false;
    // One byte more than the text: a longer file is another file.
    char held[CONFIG_TEXT_MAX + 1];
    size_t n = fread(held, 1, sizeof(held), f);
    bool failed = ferror(f) != 0;
    fclose(f);
    return !failed && n == (size_t)len && memcmp(held, text, n) == 0;
}

// Makes a finished rename last through a power cut; a failure here changes
// nothing about the file already in place.
static void sync_directory_of(const char* path)
{
    const char* slash = strrchr(path, '/');
    char dir[4096];
    if (!slash)
        snprintf(dir, sizeof(dir), ".");
    else if ((size_t)(slash - path + 1) < sizeof(dir))
        snprintf(dir, sizeof(dir), "%.*s", (int)(slash - path + 1), path);
    else
        return;
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

char* config_write_target(const char* path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = realpath(path, nullptr);
        if (real)
            return real;
    }
    return strdup(path);
}

// The file is written whole to a new file beside it and then renamed over
// it, so the old file stays intact until the new one is complete on disk.
bool Option::WriteConfig()
{
    if (!configfile)
        return false;
    // A file that may not be written to stays as it is.
    if (access(configfile, F_OK) == 0 && access(configfile, W_OK) != 0)
        return false;
    char text[CONFIG_TEXT_MAX];
    int textLen = config_text(*this, text, sizeof(text));
    if (textLen < 0)
        return false;
    char* target = config_write_target(configfile);
    if (!target)
        return false;
    size_t len = strlen(target) + sizeof(SAVE_SUFFIX);
    char* temp = (char*)malloc(len);
    if (!temp) {
        free(target);
        return false;
    }
    snprintf(temp, len, "%s%s", target, SAVE_SUFFIX);

    int fd = mkstemp(temp);
    if (fd < 0) {
        free(temp);
        free(target);
        return false;
    }
    // mkstemp makes the file private; give it the mode the old file had, or
    // the one a newly created file would get. Some card file systems refuse
    // modes, which does not matter for the content.
    struct stat old;
    if (stat(target, &old) == 0 && S_ISREG(old.st_mode)) {
        (void)fchmod(fd, old.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        (void)fchmod(fd, 0666 & ~mask);
    }

    FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(temp);
        free(temp);
        free(target);
        return false;
    }
    bool ok = fwrite(text, 1, (size_t)textLen, f) == (size_t)textLen;
    ok = fflush(f) == 0 && ok;
    ok = ok && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
    ok = ok && rename(temp, target) == 0;
    if (ok)
        sync_directory_of(target);
    else
        unlink(temp);
    free(temp);
    free(target);
    return ok;
}

namespace {

// Consumes white space; returns the first other character, consumed, or EOF.
int skip_space(FILE* f)
{
    int c;
    do
        c = getc(f);
    while (c != EOF && is_space(c));
    return c;
}

}  // namespace

int scan_config_entry(FILE* f, ConfigEntry* e)
{
    e->key[0] = 0;
    e->value = 0;
    e->fits = false;
    e->name[0] = 0;

    int c = skip_space(f);
    if (c == EOF)
        return -1;
    int n = 0;
    while (c != EOF && !is_space(c) && c != '=' && n < 79) {
        e->key[n++] = (char)c;
        c = getc(f);
    }
    e->key[n] = 0;
    if (c != EOF)
        ungetc(c, f);
    if (n == 0)
        return 0;

    if (skip_space(f) != '=')
        return 1;

    c = skip_space(f);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = getc(f);
    }
    if (c < '0' || c > '9') {
        if (c != EOF)
            ungetc(c, f);
        return 1;
    }
    // Digits beyond what an int holds are still consumed, as scanf does.
    long long magnitude = 0;
    const long long limit = (long long)INT_MAX + 1;
    while (c >= '0' && c <= '9') {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = getc(f);
    }
    if (c != EOF)
        ungetc(c, f);
    long long value = negative ? -magnitude : magnitude;
    e->fits = value >= INT_MIN && value <= INT_MAX;
    e->value = e->fits ? (long)value : 0;

    c = skip_space(f);
    if (c != ':') {
        if (c != EOF)
            ungetc(c, f);
        return 2;
    }
    c = skip_space(f);
    if (c == EOF)
        return 2;
    n = 0;
    while (c != EOF && !is_space(c) && n < SCORE_NAME_LEN) {
        e->name[n++] = (char)c;
        c = getc(f);
    }
    e->name[n] = 0;
    if (c != EOF)
        ungetc(c, f);
    c = skip_space(f);
    if (c != EOF)
        ungetc(c, f);
    return 3;
}

namespace {

bool one_of(long v, std::initializer_list<long> values)
{
    for (long x : values)
        if (v == x)
            return true;
    return false;
}

}  // namespace

// Values that do not fit an int are out of every range and are skipped.
void Option::ApplyEntry(const ConfigEntry& e, const char* name)
{
    if (!e.fits)
        return;
    const char* key = e.key;
    int v = (int)e.value;

    if (!strcmp(key, "fullscreen")) {
        SetVideoFlags(v ? (videoflags | SDL_FULLSCREEN) : (videoflags & ~(Uint32)SDL_FULLSCREEN));
    } else if (!strcmp(key, "music")) {
        if (v >= MUSIC_NONE && v <= MUSIC_LAST_TRACK)
            SetMusic(v);
    } else if (!strcmp(key, "soundfx")) {
        SetSoundFx(v != 0);
    } else if (!strcmp(key, "marathon")) {
        SetMarathon(v != 0);
    } else if (!strcmp(key, "tetspeedup")) {
        SetTetSpeedUp(v != 0);
    } else if (!strcmp(key, "ballspeedsup")) {
        SetBallSpeedsUp(v != 0);
    } else if (!strcmp(key, "randomrule")) {
        SetRandomRule(v != 0);
    } else if (!strcmp(key, "level")) {
        if (v >= 0 && v <= 4)
            SetLevel(v);
    } else if (!strcmp(key, "speed")) {
        if (v >= 0 && v <= 2)
            SetSpeed(v);
    } else if (!strcmp(key, "junk")) {
        if (one_of(v, {0, 2, 4, 6}))
            SetJunk(v);
    } else if (!strcmp(key, "padplacement")) {
        if (v >= 0 && v <= 2)
            SetPadPlacement(v);
    } else if (!strcmp(key, "padsize")) {
        if (v >= 0 && v <= 5)
            SetPadSize(v);
    } else if (!strcmp(key, "rulefrequency")) {
        if (v >= 0 && v <= 7)
            SetRuleFrequency(v);
    } else if (!strcmp(key, "videobpp")) {
        if (one_of(v, {16, 24, 32}))
            SetVideoBpp(v);
    } else if (!strcmp(key, "audiobuffers")) {
        if (one_of(v, {512, 1024, 2048, 4096}))
            SetAudioBuffers(v);
    } else if (!strcmp(key, "audiofreq")) {
        if (one_of(v, {22050, 44100}))
            SetAudioFreq(v);
    } else {
        for (int b = 0; b < KEY_BINDINGS; b++) {
            if (!strcmp(key, KEY_NAMES[b])) {
                // Stored as the file has it, even a key another binding
                // holds: play gives such a key to the binding it tries first.
                keys[b] = v;
                return;
            }
        }
        for (const RuleKey& r : RULE_KEYS) {
            if (!strcmp(key, r.key)) {
                if (v) {
                    AllowRule(r.code);
                    if (r.pair)
                        AllowRule(r.pair);
                } else {
                    DenyRule(r.code);
                    if (r.pair)
                        DenyRule(r.pair);
                }
                return;
            }
        }
        for (int m = 0; m < SCORE_MODES; m++) {
            if (!strcmp(key, SCORE_KEYS[m])) {
                InsertScore(v, name, m);
                return;
            }
        }
    }
}

bool Option::ReadConfig()
{
    if (!configfile)
        return false;
    FILE* f = fopen(configfile, "r");
    if (!f)
        return false;
    // A path that opens but cannot be read at all (a directory) is no file.
    int first = getc(f);
    if (first == EOF && ferror(f)) {
        fclose(f);
        return false;
    }
    if (first != EOF)
        ungetc(first, f);

    ConfigEntry e;
    char lastname[SCORE_NAME_LEN + 1] = "";
    for (;;) {
        int fields = scan_config_entry(f, &e);
        if (fields < 2)
            break;
        if (fields == 3)
            memcpy(lastname, e.name, sizeof(lastname));
        ApplyEntry(e, lastname);
    }
    UpdateKeys();
    fclose(f);
    return true;
}
