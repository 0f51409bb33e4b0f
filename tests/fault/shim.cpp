// Preloaded into the real game by the fault scripts (LD_PRELOAD):
//  - KLOB_SHIM_INPUT: scripted input without a window, items "MS:KIND[:ARG]"
//    separated by spaces, MS counted from the game's first event poll.
//    KIND is down, up or key (a press and its release) with an SDL key code,
//    mouse with a button, joy with a joystick button, or quit.
//  - KLOB_SHIM_DISK_FULL_AFTER=N: writes into klob-config files (the file
//    and the temporary files beside it) fail with ENOSPC once N bytes have
//    gone to them in this process, as on a full card.
//  - KLOB_SHIM_SLOW_WRITE=US: those writes go out 16 bytes at a time with
//    a pause of US microseconds each, so that a kill lands inside a save;
//    "shim: save started" goes to standard error when one begins.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>

#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

struct Item {
    long ms;
    int kind;   // 'd' down, 'u' up, 'm' mouse, 'j' joy, 'q' quit
    int arg;
};

Item items[16384];
int itemCount = -1;   // -1: not parsed yet
int nextItem = 0;
long startMs = -1;

long wall_ms()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

void parse_items()
{
    itemCount = 0;
    const char* s = getenv("KLOB_SHIM_INPUT");
    while (s && *s && itemCount < (int)(sizeof(items) / sizeof(items[0]))) {
        while (*s == ' ')
            s++;
        if (!*s)
            break;
        char word[64];
        int n = 0;
        while (s[n] && s[n] != ' ' && n < 63) {
            word[n] = s[n];
            n++;
        }
        word[n] = 0;
        s += n;
        char kind[16] = "";
        long ms = 0;
        int arg = 0;
        if (sscanf(word, "%ld:%15[a-z]:%d", &ms, kind, &arg) < 2)
            continue;
        Item it = {ms, 0, arg};
        if (!strcmp(kind, "down") || !strcmp(kind, "key"))
            it.kind = 'd';
        else if (!strcmp(kind, "up"))
            it.kind = 'u';
        else if (!strcmp(kind, "mouse"))
            it.kind = 'm';
        else if (!strcmp(kind, "joy"))
            it.kind = 'j';
        else if (!strcmp(kind, "quit"))
            it.kind = 'q';
        else
            continue;
        items[itemCount++] = it;
        // a key is a press and, one poll later, its release
        if (!strcmp(kind, "key") && itemCount < (int)(sizeof(items) / sizeof(items[0])))
            items[itemCount++] = Item{ms, 'U', arg};
    }
}

void key_event(SDL_Event* e, Uint8 type, int sym)
{
    memset(e, 0, sizeof(*e));
    e->type = type;
    e->key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e->key.keysym.sym = (SDLKey)sym;
}

// The next scripted event that is due, if any.
bool scripted(SDL_Event* e)
{
    if (itemCount < 0)
        parse_items();
    if (startMs < 0)
        startMs = wall_ms();
    if (nextItem >= itemCount || wall_ms() - startMs < items[nextItem].ms)
        return false;
    Item it = items[nextItem++];
    memset(e, 0, sizeof(*e));
    switch (it.kind) {
    case 'd': key_event(e, SDL_KEYDOWN, it.arg); break;
    case 'u':
    case 'U': key_event(e, SDL_KEYUP, it.arg); break;
    case 'm':
        e->type = SDL_MOUSEBUTTONDOWN;
        e->button.button = (Uint8)it.arg;
        e->button.state = SDL_PRESSED;
        break;
    case 'j':
        e->type = SDL_JOYBUTTONDOWN;
        e->jbutton.button = (Uint8)it.arg;
        e->jbutton.state = SDL_PRESSED;
        break;
    default: e->type = SDL_QUIT; break;
    }
    fprintf(stderr, "shim: input %ld:%c:%d\n", it.ms, it.kind, it.arg);
    return true;
}

// ---------------------------------------------------------------- saves

long diskLeft = -1;    // bytes that still fit; -1: no limit
long slowUs = -1;
bool faultsRead = false;

void read_faults()
{
    if (faultsRead)
        return;
    faultsRead = true;
    if (const char* s = getenv("KLOB_SHIM_DISK_FULL_AFTER"))
        diskLeft = atol(s);
    if (const char* s = getenv("KLOB_SHIM_SLOW_WRITE"))
        slowUs = atol(s);
}

bool is_config_path(const char* path)
{
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    return strncmp(base, "klob-config", 11) == 0;
}

struct Stream {
    FILE* file;
    int fd;
};
Stream streams[16];

ssize_t cookie_write(void* cookie, const char* buf, size_t size)
{
    int fd = (int)(long)cookie;
    size_t done = 0;
    while (done < size) {
        size_t n = size - done;
        if (slowUs >= 0) {
            if (n > 16)
                n = 16;
            usleep((useconds_t)slowUs);
        }
        if (diskLeft >= 0 && (long)n > diskLeft)
            n = (size_t)diskLeft;
        if (n == 0) {
            errno = ENOSPC;
            return done ? (ssize_t)done : -1;
        }
        ssize_t w = write(fd, buf + done, n);
        if (w < 0)
            return done ? (ssize_t)done : -1;
        done += (size_t)w;
        if (diskLeft >= 0)
            diskLeft -= w;
    }
    return (ssize_t)done;
}

int cookie_close(void* cookie)
{
    int fd = (int)(long)cookie;
    for (Stream& s : streams)
        if (s.file && s.fd == fd)
            s.file = nullptr;
    return close(fd);
}

// A stream for a klob-config file whose writes go through the faults.
FILE* faulty_stream(int fd, const char* mode)
{
    read_faults();
    if (diskLeft < 0 && slowUs < 0)
        return nullptr;
    cookie_io_functions_t io = {nullptr, cookie_write, nullptr, cookie_close};
    FILE* f = fopencookie((void*)(long)fd, mode, io);
    if (!f)
        return nullptr;
    for (Stream& s : streams)
        if (!s.file) {
            s.file = f;
            s.fd = fd;
            break;
        }
    if (slowUs >= 0) {
        fprintf(stderr, "shim: save started\n");
        fflush(stderr);
    }
    return f;
}

}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event)
{
    static int (*real)(SDL_Event*) = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    SDL_Event e;
    if (scripted(&e)) {
        if (event)
            *event = e;
        return 1;
    }
    return real(event);
}

FILE* fdopen(int fd, const char* mode)
{
    static FILE* (*real)(int, const char*) =
        (FILE * (*)(int, const char*)) dlsym(RTLD_NEXT, "fdopen");
    char link[64], path[4096];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof(path) - 1);
    if (n > 0 && strchr(mode, 'w')) {
        path[n] = 0;
        if (is_config_path(path))
            if (FILE* f = faulty_stream(fd, mode))
                return f;
    }
    return real(fd, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*) =
        (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    if (path && (strchr(mode, 'w') || strchr(mode, 'a')) && is_config_path(path)) {
        read_faults();
        if (diskLeft >= 0 || slowUs >= 0) {
            FILE* plain = real(path, mode);
            if (!plain)
                return nullptr;
            int fd = dup(fileno(plain));
            fclose(plain);
            if (FILE* f = faulty_stream(fd, mode))
                return f;
            close(fd);
            return real(path, mode);
        }
    }
    return real(path, mode);
}

int fileno(FILE* f)
{
    static int (*real)(FILE*) = (int (*)(FILE*))dlsym(RTLD_NEXT, "fileno");
    for (Stream& s : streams)
        if (s.file && s.file == f)
            return s.fd;
    return real(f);
}

}  // extern "C"
