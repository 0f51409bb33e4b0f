/*
 * Takes one input round the whole circle of the settings object: bytes to a file, the file into
 * first, first back to the file, the file into second. Between the steps the invariant checks look
 * at the object or the file, and the first violation ends the run with its message. Both objects
 * share one path, so a write destroys what the step before it read, and the order of steps
 * matters.
 */
#include "config_check_input.h"

#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "config_invariants.h"
#include "option/option.h"

namespace {

bool put(const uint8_t* data, size_t size, const char* path)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = fwrite(data, 1, size, f) == size;
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only at the flush.
    return fclose(f) == 0 && ok;
}

std::string menus_of(Option& o)
{
    std::string s;
    Menu* menus[] = {&o.graphicsmenu, &o.rulesmenu,  &o.ballstackmenu,
                     &o.balltetradmenu, &o.musicmenu, &o.controlsmenu};
    for (Menu* m : menus) {
        s += m->text ? m->text : "<none>";
        for (int n = 1; n <= m->NumChoices(); n++)
            s += " " + std::to_string(m->GetState(n));
        s += "\n";
    }
    return s;
}

// The object reads and writes path instead of ./klob-config, so the
// fuzzer's working directory (where its corpus is) stays where it was.
void point_at(Option& o, const char* path)
{
    // The old path goes to free, so configfile must hold malloc memory; strdup keeps that so.
    free(o.configfile);
    o.configfile = strdup(path);
}

}  // namespace

// In memory where there is such a file system: every write is synced.
std::string scratch_config_path(const char* prefix)
{
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    std::string dir = base + std::string(prefix) + "-XXXXXX";
    // mkdtemp fills in the six X characters in place, so it needs dir's own buffer.
    if (!mkdtemp(&dir[0]))
        return "";
    return dir + "/klob-config";
}

std::string check_config_input(const uint8_t* data, size_t size, const std::string& path)
{
    const char* CONFIG = path.c_str();
    if (!put(data, size, CONFIG))
        return "could not write the input file";

    Option first;
    point_at(first, CONFIG);
    if (!first.ReadConfig())
        return "ReadConfig failed on a file that is there";
    std::string broken = option_violation(first);
    // Has to run before WriteConfig below, while the path still holds the raw input.
    if (broken.empty())
        broken = written_violation(first, CONFIG);
    if (!broken.empty())
        return "after reading the input: " + broken;

    if (!first.WriteConfig())
        return "WriteConfig failed";
    std::string written = slurp(CONFIG);
    broken = file_violation(written);
    if (!broken.empty())
        return "written file: " + broken;

    Option second;
    point_at(second, CONFIG);
    if (!second.ReadConfig())
        return "ReadConfig failed on the written file";
    broken = option_violation(second);
    if (!broken.empty())
        return "after reading the written file: " + broken;

    std::string want = option_state(first, true), got = option_state(second);
    if (want != got)
        return "read back differs:\nwritten " + want + "\nread    " + got;
    // A saved Custom level brings marathon back on (which no menu shows).
    if (first.GetLevel() == 4)
        first.SetMarathon(true);
    if (menus_of(first) != menus_of(second))
        return "menus differ after reading back:\n" + menus_of(first) + "---\n" +
               menus_of(second);

    // Setting marathon may have changed what first writes, so its file is made anew and read into
    // again before second overwrites the same path.
    if (!first.WriteConfig())
        return "second WriteConfig failed";
    std::string again = slurp(CONFIG);
    if (!second.WriteConfig())
        return "WriteConfig of the read-back object failed";
    if (slurp(CONFIG) != again)
        return "the read-back object writes a different file";
    return "";
}
