/*
 * Times a fresh process from its spawn to its first frame. time_startup runs this same executable
 * with a flag and waits for one byte on a pipe; startup_child_if_asked, in the child, recognises
 * the flag, draws the frame and writes that byte. The check must come before other argument
 * handling, which would not know the flag.
 */
#include "startup.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "klob/klob.h"
#include "scene.h"

extern char** environ;

static const char STARTUP_FLAG[] = "--startup-run";
enum { STARTUP_FD = 3 };

void startup_child_if_asked(int argc, char** argv)
{
    if (argc != 2 || strcmp(argv[1], STARTUP_FLAG) != 0)
        return;
    // as main does it, up to the first frame
    start_sdl();
    GameShell g;
    shell_startup(g);
    scene_frame(g);
    char done = 1;
    ssize_t n = write(STARTUP_FD, &done, 1);
    // the measurement is over: no shut-down
    _exit(n == 1 ? 0 : 2);
}

double time_startup()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the child's copy without close-on-exec, so it outlives the exec that closes the
    // original ends.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STARTUP_FD);
    char self[] = "/proc/self/exe";
    char flag[sizeof(STARTUP_FLAG)];
    memcpy(flag, STARTUP_FLAG, sizeof(STARTUP_FLAG));
    char* args[] = {self, flag, nullptr};

    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // blocking for good.
    close(fds[1]);
    double ns = -1;
    if (rc == 0) {
        char done = 0;
        ssize_t n;
        do
            n = read(fds[0], &done, 1);
        while (n < 0 && errno == EINTR);
        // Taken before waitpid, so the child's exit is not counted.
        auto t1 = std::chrono::steady_clock::now();
        int status = 0;
        waitpid(pid, &status, 0);
        if (n == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ns = (double)std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    }
    close(fds[0]);
    return ns;
}
