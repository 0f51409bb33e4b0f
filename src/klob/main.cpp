/*
 * Runs frames until quit, then closes SDL itself because execl skips atexit handlers.
 */
#include "klob/klob.h"

int main(int, char**)
{
    start_sdl();
    GameShell g;
    shell_startup(g);
    while (!g.quit)
        shell_frame(g);
    shell_shutdown(g);
    SDL_Quit();
    return hand_over_to_menu("/usr/gp2x", "/usr/gp2x/gp2xmenu");
}
