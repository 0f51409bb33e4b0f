// One game at a time in a settings folder: a lock on a file of its own in
// the working directory, held while the game runs. The system releases it
// when the process ends, however it ends (a crash, SIGKILL), and when it
// replaces itself with another program; a clean exit also removes the file.
#ifndef KLOB_PLATFORM_LOCK_H
#define KLOB_PLATFORM_LOCK_H

#include <string>

enum {
    LOCK_TAKEN = 0,
    LOCK_BUSY,     // another process holds it
    LOCK_FAILED    // the folder cannot be locked (read-only, no locks there)
};

// The lock file's name: klob-config's save scraps are "klob-config.XXXXXX",
// which it never matches.
extern const char* const LOCK_FILE;

class FolderLock {
public:
    ~FolderLock() { Release(); }
    // Takes the lock on name in the working directory. For LOCK_BUSY, who
    // names the holder (" (process N)", or "" when it is not known); for
    // LOCK_FAILED, why says what went wrong.
    int Take(const char* name, std::string& who, std::string& why);
    // Removes the file and releases the lock (nothing when not held).
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
    std::string path;   // absolute: the working directory may change
    long owner = 0;     // the process that took it

    int TakeOnce(const char* name, std::string& who, std::string& why);
};

// The lock of this process's game.
FolderLock& session_lock();

#endif
