// A program of the build as a process of its own, for the tests of the
// game's command line and of its folder lock: started afresh (posix_spawn,
// never a fork of the threaded test process) with arguments and settings in
// a folder, its standard output and error in files of their own.
#ifndef KLOB_TESTS_GAME_PROCESS_H
#define KLOB_TESTS_GAME_PROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"

extern char** environ;

class GameProcess {
public:
    // Starts program (the game unless named) with args in dir, headless
    // unless env (NAME=VALUE entries) says otherwise, reading input; its
    // output goes to logs + ".out" and ".err".
    GameProcess(const std::vector<std::string>& args, const std::string& dir,
                const std::string& logs, const std::vector<std::string>& env = {},
                const std::string& program = KLOB_BINARY,
                const std::string& input = "/dev/null")
        : outPath(logs + ".out"), errPath(logs + ".err")
    {
        std::vector<std::string> words = {program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<std::string> vars = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        vars.insert(vars.end(), env.begin(), env.end());
        for (char** e = environ; *e; e++) {
            std::string var = *e;
            bool given = false;
            for (const std::string& v : vars)
                given = given || var.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
            if (!given)
                vars.push_back(var);
        }
        std::vector<char*> argv, envp;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        for (std::string& v : vars)
            envp.push_back(&v[0]);
        envp.push_back(nullptr);
        std::string out = Absolute(outPath), err = Absolute(errPath);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        fflush(stdout);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ended = pid < 0;
        status = -1001;
    }

    ~GameProcess()
    {
        if (!ended) {
            kill(pid, SIGKILL);
            Wait(10000);
        }
    }

    // Waits up to ms for the process to end: its exit status, -signal for
    // a signal, -1000 when it still runs (-1001 when it never started).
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
    // standard output; false when the process ended or the time ran out.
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
    int Pid() const { return (int)pid; }
    std::string Out() const { return read_file(outPath); }
    std::string Err() const { return read_file(errPath); }
    // The most memory the ended process held at once, in kilobytes.
    long PeakKb() const { return peakKb; }

private:
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    long peakKb = 0;
    std::string outPath, errPath;

    static std::string Absolute(const std::string& path)
    {
        char here[4096];
        if (path[0] == '/' || !getcwd(here, sizeof(here)))
            return path;
        return std::string(here) + "/" + path;
    }
};

#endif
