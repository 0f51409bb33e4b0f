// Takes the folder lock in the working directory as the game does, then
// hands the process over to PROGRAM as the game hands the console over to
// its menu program; a test started it afresh, so that the lock is the
// game's own and the program the one it becomes.
// Usage: klob_lock_helper PROGRAM
//   1 when the lock cannot be taken, 2 for a wrong command line, 98 when
//   the hand-over returns
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "klob/klob.h"
#include "platform/lock.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::string who, why;
    if (session_lock().Take(LOCK_FILE, who, why) != LOCK_TAKEN) {
        fprintf(stderr, "klob_lock_helper: no lock%s%s\n", who.c_str(), why.c_str());
        return 1;
    }
    printf("locked\n");
    char here[PATH_MAX];
    hand_over_to_menu(getcwd(here, sizeof(here)) ? here : ".", argv[1]);
    return 98;
}
