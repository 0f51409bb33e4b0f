#ifndef __EMSCRIPTEN__

#include "platform/lock.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const LOCK_FILE = "klob.lock";

namespace {

enum { LOCK_AGAIN = -1, TRIES = 4 };

FolderLock lock;

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process number the holder wrote into the file, as " (process N)".
std::string holder(int f)
{
    char text[32];
    ssize_t n = pread(f, text, sizeof(text) - 1, 0);
    if (n <= 0)
        return "";
    text[n] = '\0';
    char* end = nullptr;
    long pid = strtol(text, &end, 10);
    if (pid <= 0 || end == text || *end != '\n')
        return "";
    return " (process " + std::to_string(pid) + ")";
}

}  // namespace

FolderLock& session_lock()
{
    return lock;
}

int FolderLock::Take(const char* name, std::string& who, std::string& why)
{
    Release();
    for (int i = 0; i < TRIES; i++) {
        int rc = TakeOnce(name, who, why);
        if (rc != LOCK_AGAIN)
            return rc;
    }
    why = std::string(name) + " is removed and made again all the time";
    return LOCK_FAILED;
}

int FolderLock::TakeOnce(const char* name, std::string& who, std::string& why)
{
    int f = open(name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    int openError = errno;
    bool writable = f >= 0;
    // A file left by a killed game locks as well in a folder that may not
    // be written.
    if (f < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        f = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (f < 0) {
        why = std::string(name) + ": " + strerror(openError);
        return LOCK_FAILED;
    }
    if (flock(f, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK)
            who = holder(f);
        else
            why = std::string(name) + ": " + strerror(err);
        close(f);
        return err == EWOULDBLOCK ? LOCK_BUSY : LOCK_FAILED;
    }
    // A game that ended cleanly may have removed the file between the open
    // and the lock: a lock on it would keep out nobody.
    struct stat mine, named;
    if (fstat(f, &mine) != 0 || stat(name, &named) != 0 || !same_file(mine, named)) {
        close(f);
        return LOCK_AGAIN;
    }
    if (writable && ftruncate(f, 0) == 0) {
        char line[32];
        int n = snprintf(line, sizeof(line), "%ld\n", (long)getpid());
        if (write(f, line, (size_t)n) != n) {
            // Only the message of a second game would miss it.
        }
    }
    char here[PATH_MAX];
    path = getcwd(here, sizeof(here)) ? std::string(here) + "/" + name : name;
    owner = getpid();
    fd = f;
    return LOCK_TAKEN;
}

void FolderLock::Release()
{
    if (fd < 0)
        return;
    // Removed while still locked, and only by the process that took it (not
    // by a child that inherited the object), and only if it is still ours.
    struct stat mine, named;
    if (owner == getpid() && fstat(fd, &mine) == 0 && stat(path.c_str(), &named) == 0 &&
        same_file(mine, named))
        unlink(path.c_str());
    close(fd);
    fd = -1;
}

#endif
