/*
 * Judges settings files and settings objects, answering with an empty string when the checks hold
 * and otherwise with a description of the first mismatch. file_violation walks a written file line
 * by line against the table from file_lines, with parse_line splitting each line. option_violation
 * tests the ranges and the score order of an object in memory, and written_violation compares an
 * object with what the file it was read from should have given it. option_state flattens an object
 * into text, so that two objects can be compared as strings.
 */
#include "config_invariants.h"

#include <SDL.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <vector>

#include "option/option.h"

namespace {

struct Allowed {
    const char* key;
    std::vector<long> values;   // empty: any int
};

// The lines of a written file, in order, with the values each may hold.
std::vector<Allowed> file_lines()
{
    std::vector<long> flag = {0, 1};
    std::vector<Allowed> lines = {
        {"WARNING:_Edit_this_file_at_your_own_risk!", {0}},
        {"fullscreen", flag},
        {"music", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"soundfx", flag},
        {"marathon", flag},
        {"level", {0, 1, 2, 3, 4}},
        {"speed", {0, 1, 2}},
        {"junk", {0, 2, 4, 6}},
        {"padplacement", {0, 1, 2}},
        {"padsize", {0, 1, 2, 3, 4, 5}},
        {"tetspeedup", flag},
        {"ballspeedsup", flag},
        {"randomrule", flag},
        {"rulefrequency", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"videobpp", {16, 24, 32}},
        {"audiobuffers", {512, 1024, 2048, 4096}},
        {"audiofreq", {22050, 44100}},
        {"keytetleft", {}},
        {"keytetright", {}},
        {"keytetdown", {}},
        {"keytetcw", {}},
        {"keytetccw", {}},
    };
    // The 22 lines above and these 16 make 38, the index from which file_violation expects scores.
    // A line added or removed here changes that 38 and the 78 in its messages.
    for (const char* rule : {"ballstacknone", "stackkillsball", "stackbouncesball",
                             "balljoinsstack", "ballkillsstack", "ballbreaksstack",
                             "balllinebreakstack", "balltetradnone", "tetradkillsball",
                             "tetradbouncesball", "balljoinstetrad", "ballbreakstetrad",
                             "ballkillstetrad", "balldropstetrad", "ballmovestetrad",
                             "ballrotatestetrad"})
        lines.push_back({rule, flag});
    // A table's key repeats once per place, so only the order of the lines tells the places apart.
    // Of 78 lines, 78 - 38 = 40 are scores, ten for each of the four tables.
    for (const char* table : {"scoremarathon", "score2min", "score5min", "score10min"})
        for (int p = 0; p < SCORE_PLACES; p++)
            lines.push_back({table, {}});
    return lines;
}

bool listed(const std::vector<long>& values, long v)
{
    if (values.empty())
        return true;
    for (long x : values)
        if (x == v)
            return true;
    return false;
}

bool name_ok(const char* name, bool mayBeEmpty)
{
    // Looking one byte past the limit tells a name that just fills it from one that is too long or
    // has no terminator, without reading any further.
    size_t n = strnlen(name, SCORE_NAME_LEN + 1);
    if (n > SCORE_NAME_LEN || (n == 0 && !mayBeEmpty))
        return false;
    for (size_t i = 0; i < n; i++)
        if (isspace((unsigned char)name[i]) || name[i] == 0)
            return false;
    return true;
}

std::string fail(std::ostringstream& s)
{
    return s.str();
}

// One line "key = int" or "key = int : name" without the newline; false
// when it is shaped otherwise.
bool parse_line(const std::string& line, std::string& key, long& value, std::string& name,
                bool& hasName)
{
    size_t eq = line.find(" = ");
    if (eq == std::string::npos || eq == 0)
        return false;
    key = line.substr(0, eq);
    std::string rest = line.substr(eq + 3);
    // "score2min = 500 : ABC" gives the value 500 and the name ABC. The name is not judged here;
    // file_violation passes it to name_ok.
    size_t colon = rest.find(" : ");
    hasName = colon != std::string::npos;
    std::string number = hasName ? rest.substr(0, colon) : rest;
    name = hasName ? rest.substr(colon + 3) : "";
    // Eleven characters is the length of -2147483648, the longest 32-bit value, and short enough
    // that strtoll below cannot overflow.
    if (number.empty() || number.size() > 11)
        return false;
    size_t i = number[0] == '-' ? 1 : 0;
    if (i == number.size())
        return false;
    for (; i < number.size(); i++)
        if (!isdigit((unsigned char)number[i]))
            return false;
    // Eleven characters can hold more than a 32-bit long: compare in 64 bits.
    long long wide = strtoll(number.c_str(), nullptr, 10);
    // 99999999999 passes the length and digit tests and is turned away only here.
    if (wide < -2147483648LL || wide > 2147483647LL)
        return false;
    value = (long)wide;
    for (char c : key)
        if (isspace((unsigned char)c))
            return false;
    return true;
}

}  // namespace

std::string option_violation(Option& o)
{
    std::ostringstream s;
    struct {
        const char* what;
        long value;
        std::vector<long> values;
    } settings[] = {
        {"level", o.GetLevel(), {0, 1, 2, 3, 4}},
        {"speed", o.GetSpeed(), {0, 1, 2}},
        {"junk", o.GetJunk(), {0, 2, 4, 6}},
        {"padplacement", o.GetPadPlacement(), {0, 1, 2}},
        {"padsize", o.GetPadSize(), {0, 1, 2, 3, 4, 5}},
        {"rulefrequency", o.GetRuleFrequency(), {0, 1, 2, 3, 4, 5, 6, 7}},
        {"music", o.GetMusic(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"videobpp", o.GetVideoBpp(), {16, 24, 32}},
        {"audiobuffers", o.GetAudioBuffers(), {512, 1024, 2048, 4096}},
        {"audiofreq", o.GetAudioFreq(), {22050, 44100}},
    };
    for (auto& v : settings)
        if (!listed(v.values, v.value)) {
            s << v.what << " holds " << v.value << ", not a listed value";
            return fail(s);
        }
    for (int m = 0; m < SCORE_MODES; m++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            // Equal neighbours pass; 300 followed by 500 fails. Place 0 has nothing above it to
            // compare with.
            if (p > 0 && o.GetHighScore(m, p - 1) < o.GetHighScore(m, p)) {
                s << "table " << m << " not sorted at place " << p << ": "
                  << o.GetHighScore(m, p - 1) << " above " << o.GetHighScore(m, p);
                return fail(s);
            }
            // A name may be empty in memory, whereas file_violation wants at least one character
            // in a written file.
            if (!name_ok(o.highscorenames[m][p], true)) {
                s << "table " << m << " place " << p << " has a name that is not one word of "
                  << "at most five characters";
                return fail(s);
            }
        }
    return "";
}

std::string written_violation(Option& o, const char* path)
{
    struct Written {
        const char* key;
        std::vector<long> values;   // empty: any int
        long want;
        long got;
    };
    // No file is read into this object here; it supplies the value to expect when the file has no
    // acceptable entry for a key.
    Option fresh;
    std::vector<Written> settings = {
        {"fullscreen", {}, (fresh.GetVideoFlags() & SDL_FULLSCREEN) != 0,
         (o.GetVideoFlags() & SDL_FULLSCREEN) != 0},
        {"videobpp", {16, 24, 32}, fresh.GetVideoBpp(), o.GetVideoBpp()},
        {"audiobuffers", {512, 1024, 2048, 4096}, fresh.GetAudioBuffers(), o.GetAudioBuffers()},
        {"audiofreq", {22050, 44100}, fresh.GetAudioFreq(), o.GetAudioFreq()},
    };
    const char* const keys[KEY_BINDINGS] = {"keytetleft", "keytetright", "keytetdown",
                                            "keytetcw", "keytetccw"};
    for (int b = 0; b < KEY_BINDINGS; b++)
        settings.push_back({keys[b], {}, fresh.GetKey(b), o.GetKey(b)});

    FILE* f = fopen(path, "r");
    if (!f)
        return "the input file cannot be opened";
    ConfigEntry e;
    // A later entry replaces an earlier one, but an unlisted value leaves the earlier one
    // standing: videobpp 16, then 24, then 17 expects 24. For fullscreen any nonzero number, say
    // 7, expects 1. The scan ends at the first result below 2, and entries after that do not
    // count.
    while (scan_config_entry(f, &e) >= 2)
        for (Written& w : settings)
            if (e.fits && !strcmp(e.key, w.key) && listed(w.values, e.value))
                w.want = strcmp(w.key, "fullscreen") ? e.value : e.value != 0;
    fclose(f);
    std::ostringstream s;
    for (const Written& w : settings)
        if (w.got != w.want) {
            s << w.key << " reads as " << w.got << ", the file gives " << w.want;
            return fail(s);
        }
    return "";
}

std::string file_violation(const std::string& text)
{
    std::ostringstream s;
    std::vector<Allowed> expected = file_lines();
    long previous = 0;
    size_t at = 0;
    for (size_t n = 0; n < expected.size(); n++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            s << "file ends at line " << n + 1 << " of 78";
            return fail(s);
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        std::string key, name;
        long value = 0;
        bool hasName = false;
        const Allowed& want = expected[n];
        bool score = n >= 38;
        // parse_line has to come first, as it fills in what the other tests look at. name_ok stops
        // at a NUL byte, so the length of the whole string is limited separately.
        if (!parse_line(line, key, value, name, hasName) || key != want.key ||
            hasName != score || (hasName && !name_ok(name.c_str(), false)) ||
            (hasName && name.size() > SCORE_NAME_LEN)) {
            s << "line " << n + 1 << " is \"" << line << "\", not a " << want.key << " line";
            return fail(s);
        }
        if (!listed(want.values, value)) {
            s << "line " << n + 1 << " holds " << value << ", not a listed " << want.key;
            return fail(s);
        }
        // Indexes 38, 48, 58 and 68 open a new table, so the score before them is not compared.
        // Within a table ties pass and a rise fails.
        if (score && (n - 38) % SCORE_PLACES != 0 && value > previous) {
            s << "line " << n + 1 << " scores " << value << " below a lower " << previous;
            return fail(s);
        }
        previous = value;
    }
    // at now stands just past the last expected newline, so any byte left over, even a blank line,
    // is a violation.
    if (at != text.size()) {
        s << "file goes on after line 78";
        return fail(s);
    }
    return "";
}

std::string option_state(Option& o, bool readBack)
{
    // Level 4 comes back from a file with marathon on. With readBack set, the object that was
    // written is described as if it were on already; otherwise the two texts could differ over a
    // change that is expected.
    bool custom = readBack && o.GetLevel() == 4;
    std::ostringstream s;
    s << "fullscreen " << ((o.GetVideoFlags() & SDL_FULLSCREEN) != 0) << " flags "
      << (o.GetVideoFlags() & ~(Uint32)SDL_FULLSCREEN) << " music " << o.GetMusic() << " fx "
      << o.GetSoundFx() << " marathon " << (custom || o.GetMarathon()) << "\nlevel "
      << o.GetLevel()
      << " speed " << o.GetSpeed() << " junk " << o.GetJunk() << " place "
      << o.GetPadPlacement() << " size " << o.GetPadSize() << " tet " << o.GetTetSpeedUp()
      << " ball " << o.GetBallSpeedsUp() << " random " << o.GetRandomRule() << " freq "
      << o.GetRuleFrequency() << " bpp " << o.GetVideoBpp() << " buffers "
      << o.GetAudioBuffers() << " hz " << o.GetAudioFreq() << "\nkeys";
    for (int b = 0; b < KEY_BINDINGS; b++)
        s << " " << o.GetKey(b);
    s << "\nrules";
    for (int code : {1024, 1025, 1026, 1027, 1028, 2048, 2049, 2050, 2051, 2052, 2053, 2054,
                     4096, 4097, 4098, 8192, 8193, 8194})
        s << " " << o.IsAllowed(code);
    for (int m = 0; m < SCORE_MODES; m++) {
        s << "\ntable " << m << ":";
        for (int p = 0; p < SCORE_PLACES; p++) {
            // An empty name prints as an underscore and so matches one read back as an underscore,
            // since a written file may not hold an empty name.
            const char* name = o.highscorenames[m][p];
            s << " " << o.GetHighScore(m, p) << "/" << (*name ? name : "_");
        }
    }
    return s.str();
}

std::string slurp(const char* path)
{
    std::string out;
    // A file that cannot be opened gives the same empty string as an empty file, so callers cannot
    // tell the two apart.
    FILE* f = fopen(path, "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}
