// What a test needs done in a process other than its own, done in a fresh
// one. A forked copy of the test process holds its SDL threads' locks as
// they were at the fork (under the sanitizers, the allocator's too) and can
// wait on one of them forever; this program starts with none.
//
//   klob_test_helper write-beyond-limit BYTES
//       writes the unusual settings under a file size limit of BYTES:
//       0 when the write reports failure, 1 when it claims success
//   klob_test_helper write-as-nobody
//       writes the default settings as user nobody (when started as root):
//       0 when the write reports failure, 1 when it claims success,
//       2 when the user cannot be changed
//   klob_test_helper write-until-killed FD
//       writes one byte to FD, then the unusual and the default settings in
//       turn until killed: 3 when a write fails
//   klob_test_helper hand-over-from SUBDIR DIR MENU
//       in SUBDIR, hands the process over to MENU in DIR: 99 when SUBDIR
//       cannot be entered, 98 when the hand-over returns
//   klob_test_helper lock-and-hand-over MENU
//       takes the folder lock as the game does, says "locked", then hands
//       the process over to MENU as the game hands the console over to its
//       menu program: 1 when the lock cannot be taken, 98 when the
//       hand-over returns
//
// Everything happens in the working directory the helper is started in.
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "klob/klob.h"
#include "option/option.h"
#include "platform/lock.h"
#include "unusual_settings.h"

namespace {

const uid_t NOBODY = 65534;

int write_beyond_limit(long bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {(rlim_t)bytes, (rlim_t)bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 4;
    Option o;
    set_unusual(o);
    return o.WriteConfig() ? 1 : 0;
}

// Root may write anything, so the write runs as another user.
int write_as_nobody()
{
    if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
        return 2;
    Option o;
    return o.WriteConfig() ? 1 : 0;
}

int write_until_killed(int ready)
{
    Option a, b;
    set_unusual(b);
    if (write(ready, "x", 1) != 1)
        return 4;
    for (int i = 0;; i++)
        if (!(i % 2 ? a : b).WriteConfig())
            return 3;
}

int hand_over_from(const char* subdir, const char* dir, const char* menu)
{
    if (chdir(subdir) != 0)
        return 99;
    hand_over_to_menu(dir, menu);
    return 98;
}

int lock_and_hand_over(const char* menu)
{
    std::string who, why;
    if (session_lock().Take(LOCK_FILE, who, why) != LOCK_TAKEN) {
        fprintf(stderr, "klob_test_helper: no lock%s%s\n", who.c_str(), why.c_str());
        return 1;
    }
    printf("locked\n");
    fflush(stdout);
    char here[PATH_MAX];
    hand_over_to_menu(getcwd(here, sizeof(here)) ? here : ".", menu);
    return 98;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (strcmp(mode, "write-beyond-limit") == 0 && argc == 3)
        return write_beyond_limit(atol(argv[2]));
    if (strcmp(mode, "write-as-nobody") == 0 && argc == 2)
        return write_as_nobody();
    if (strcmp(mode, "write-until-killed") == 0 && argc == 3)
        return write_until_killed(atoi(argv[2]));
    if (strcmp(mode, "hand-over-from") == 0 && argc == 5)
        return hand_over_from(argv[2], argv[3], argv[4]);
    if (strcmp(mode, "lock-and-hand-over") == 0 && argc == 3)
        return lock_and_hand_over(argv[2]);
    fprintf(stderr, "klob_test_helper: unknown mode '%s' or wrong arguments\n", mode);
    return 64;
}
