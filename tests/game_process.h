// The real game as a process of its own, for the tests of its command line
// and of its folder lock: started with arguments and settings in a folder,
// its standard output and error in files of their own.
#ifndef KLOB_TESTS_GAME_PROCESS_H
#define KLOB_TESTS_GAME_PROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"

class GameProcess {
public:
    // Starts KLOB_BINARY with args in dir (headless unless env says
    // otherwise: NAME=VALUE entries); its output goes to logs + ".out" and
    // ".err".
    GameProcess(const std::vector<std::string>& args, const std::string& dir,
                const std::string& logs, const std::vector<std::string>& env = {})
        : outPath(logs + ".out"), errPath(logs + ".err")
    {
        pid = fork();
        if (pid != 0)
            return;
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& e : env)
            putenv(strdup(e.c_str()));
        std::vector<char*> argv = {(char*)KLOB_BINARY};
        for (const std::string& a : args)
            argv.push_back((char*)a.c_str());
        argv.push_back(nullptr);
        execv(KLOB_BINARY, argv.data());
        _exit(127);
    }

    ~GameProcess()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            Wait(10000);
        }
    }

    // Waits up to ms for the game to end: its exit status, -signal for a
    // signal, or -1000 when it still runs.
    int Wait(int ms)
    {
        for (int waited = 0; !ended; waited += 10) {
            int st = 0;
            struct rusage use;
            if (wait4(pid, &st, WNOHANG, &use) == pid) {
                ended = true;
                peakKb = use.ru_maxrss;
                status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
                break;
            }
            if (waited >= ms)
                return -1000;
            usleep(10 * 1000);
        }
        return status;
    }

    // Waits up to 30 s (the sanitizer builds start slowly) for text in the
    // game's standard output; false when it ended or the time ran out.
    bool WaitFor(const std::string& text)
    {
        for (int i = 0; i < 3000; i++) {
            if (Out().find(text) != std::string::npos)
                return true;
            if (Wait(0) != -1000)
                return Out().find(text) != std::string::npos;
            usleep(10 * 1000);
        }
        return false;
    }

    void Signal(int sig) { kill(pid, sig); }
    // The most memory the ended game held at once, in kilobytes.
    long PeakKb() const { return peakKb; }
    int Pid() const { return (int)pid; }
    std::string Out() const { return read_file(outPath); }
    std::string Err() const { return read_file(errPath); }

private:
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    long peakKb = 0;
    std::string outPath, errPath;
};

#endif
