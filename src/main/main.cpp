// The klob program. The command line chooses between a game, which records
// itself, and a replay of a recording; in a browser, the page runs the
// game's frames.
#include "klob/klob.h"

#ifdef __EMSCRIPTEN__

// In a browser the page owns the loop: it calls one frame per animation
// frame, and main returns to it after the start-up sequence.
#include <emscripten.h>
#include <stdio.h>
#include <sys/stat.h>

// The page's side (web/storage.js, web/pre.js): klob-config in the working
// directory links to a folder the browser keeps in its IndexedDB, and that
// folder is copied into the store whenever the game has written the file.
extern "C" {
void web_store_config();
// The same at once, for a page that is going away.
void web_store_config_now();
void web_game_ended();
}

namespace {

GameShell shell;
bool ended = false;

// What the configuration file was when last looked at. WriteConfig renames
// a new file over the old one, so every write changes the inode.
struct FileMark {
    bool exists = false;
    ino_t ino = 0;
    time_t mtime = 0;
};

FileMark stored;

bool config_changed()
{
    struct stat st;
    FileMark now;
    if (stat("klob-config", &st) == 0) {
        now.exists = true;
        now.ino = st.st_ino;
        now.mtime = st.st_mtime;
    }
    bool changed = now.exists != stored.exists || now.ino != stored.ino || now.mtime != stored.mtime;
    stored = now;
    return changed;
}

void browser_frame()
{
    shell_frame(shell);
    if (shell.quit) {
        emscripten_cancel_main_loop();
        shell_shutdown(shell);
        SDL_Quit();
        ended = true;
    }
    if (config_changed())
        web_store_config();
    if (ended)
        web_game_ended();
}

} // namespace

// Closing the page closes the window: the settings are written as the
// shut-down sequence would write them.
extern "C" EMSCRIPTEN_KEEPALIVE void klob_page_closing()
{
    if (ended || !shell.opt)
        return;
    if (!shell.opt->WriteConfig())
        printf("Settings could not be saved\n");
    if (config_changed())
        web_store_config_now();
}

// What the page's own controls need to know: the screen shown (the hidden
// page pauses play only) and the key of a piece binding (the touch buttons
// press it).
extern "C" EMSCRIPTEN_KEEPALIVE int klob_screen()
{
    return shell.opt && !ended ? shell.state : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int klob_binding(int index)
{
    return shell.opt && index >= 0 && index < 5 ? shell.opt->GetKey(index) : 0;
}

// What the page's live region says (web/status.js): whether a game is on
// (also while paused), its kind, its score, the high-score name entry, and
// the announcement at the top left of the play screen with the time it
// was last put up.
extern "C" EMSCRIPTEN_KEEPALIVE int klob_in_game()
{
    return shell.opt && !ended && shell.inGame;
}

extern "C" EMSCRIPTEN_KEEPALIVE int klob_time_limit()
{
    return shell.marathonMode ? 0 : (int)(shell.timeLimit / 60000);
}

extern "C" EMSCRIPTEN_KEEPALIVE int klob_score()
{
    return shell.score;
}

extern "C" EMSCRIPTEN_KEEPALIVE int klob_name_entry()
{
    return shell.opt && !ended && shell.nameEntry;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* klob_message()
{
    return shell.messageText && shell.messageText->text ? shell.messageText->text : "";
}

extern "C" EMSCRIPTEN_KEEPALIVE unsigned klob_message_at()
{
    return shell.messageShownAt;
}

int main(int, char**)
{
    start_sdl();
    shell_startup(shell);
    config_changed();
    emscripten_set_main_loop(browser_frame, 0, 1);
    return 0;
}

#else

#include "platform/lock.h"
#include "replay/cmdline.h"
#include "replay/record.h"
#include "session/session.h"

int main(int argc, char** argv)
{
    int replayed = session_begin(argc, argv);
    if (replayed >= 0)
        return replayed;
    start_sdl();
    GameShell g;
    // The recording, when there is one, takes its digests of this shell.
    session_recorder().SetShell(&g);
    shell_startup(g);
    do
        shell_frame(g);
    while (!g.quit);
    session_end();
    shell_shutdown(g);
    SDL_Quit();
    // The menu program is not a game: it leaves no lock file on the card.
    session_lock().Release();
    return hand_over_to_menu("/usr/gp2x", "/usr/gp2x/gp2xmenu");
}

#endif
