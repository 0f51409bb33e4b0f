/*
 * Creates a uniquely named directory, links the media into it and only then moves the process
 * there, so relative paths resolve inside it.
 */
#include "soak_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <vector>

std::string enter_scratch_dir(const char* name)
{
    const char* media = getenv("KLOB_MEDIA");
    if (!media)
        media = KLOB_MEDIA_DIR;
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated copy.
    std::vector<char> dir(pattern.begin(), pattern.end());
    dir.push_back('\0');
    if (!mkdtemp(dir.data()))
        return "";
    std::string path = dir.data();
    if (symlink(media, (path + "/media").c_str()) != 0 || chdir(path.c_str()) != 0)
        return "";
    return path;
}
