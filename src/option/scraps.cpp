// Scraps of interrupted saves: WriteConfig writes a new file beside the old
// one and renames it over; a save killed before the rename leaves its new
// file behind.
#include "option/option.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "option/tables.h"

// What mkstemp puts in place of an X: an ASCII letter or digit.
static bool temp_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// name is base, a dot and the six characters mkstemp chose.
static bool is_save_of(const char* name, const char* base)
{
    size_t n = strlen(base);
    if (strncmp(name, base, n) != 0 || name[n] != '.')
        return false;
    const char* tail = name + n + 1;
    const size_t letters = sizeof(SAVE_SUFFIX) - 2;   // less the dot and the terminator
    if (strlen(tail) != letters)
        return false;
    for (size_t i = 0; i < letters; i++)
        if (!temp_char(tail[i]))
            return false;
    return true;
}

int remove_stale_saves(const char* path, time_t now, int maxAge)
{
    if (!path)
        return 0;
    char* target = config_write_target(path);
    if (!target)
        return 0;
    // The directory with its slash ("" for the working directory), the name.
    char* slash = strrchr(target, '/');
    const char* base = slash ? slash + 1 : target;
    size_t dirLen = slash ? (size_t)(slash - target + 1) : 0;
    char* dir = strndup(target, dirLen);
    DIR* d = dir ? opendir(dirLen ? dir : ".") : nullptr;
    int removed = 0;
    while (d) {
        struct dirent* entry = readdir(d);
        if (!entry)
            break;
        if (!is_save_of(entry->d_name, base))
            continue;
        size_t len = dirLen + strlen(entry->d_name) + 1;
        char* scrap = (char*)malloc(len);
        if (!scrap)
            break;
        snprintf(scrap, len, "%s%s", dir, entry->d_name);
        struct stat st;
        if (lstat(scrap, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > maxAge &&
            unlink(scrap) == 0)
            removed++;
        free(scrap);
    }
    if (d)
        closedir(d);
    free(dir);
    free(target);
    return removed;
}
