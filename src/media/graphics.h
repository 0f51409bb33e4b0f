// Screen images and furniture: the process-wide image slots, the watched
// blit, the scrolling background with its panels and rule icons, the title
// and the end-of-game pictures.
#ifndef KLOB_MEDIA_GRAPHICS_H
#define KLOB_MEDIA_GRAPHICS_H

#include <SDL.h>

class Option;

// Image slots, filled by load_graphics in this order; null until loaded
// or when the file could not be read.
extern SDL_Surface* back;
extern SDL_Surface* zone;
extern SDL_Surface* title;
extern SDL_Surface* scorebg;
extern SDL_Surface* timebg;
extern SDL_Surface* timeup;
extern SDL_Surface* rulebg;
extern SDL_Surface* ballbounce;
extern SDL_Surface* ballignore;
extern SDL_Surface* balljoin;
extern SDL_Surface* balldie;
extern SDL_Surface* tetradmove;
extern SDL_Surface* tetradignore;
extern SDL_Surface* tetradjoin;
extern SDL_Surface* tetradbreak;
extern SDL_Surface* tetraddie;
extern SDL_Surface* tetradrotate;
extern SDL_Surface* tetraddrop;
extern SDL_Surface* stackbreak;
extern SDL_Surface* stackignore;
extern SDL_Surface* stackjoin;
extern SDL_Surface* stackdie;
extern SDL_Surface* stacklinebreak;
extern SDL_Surface* nextbg;
extern SDL_Surface* icon;
extern SDL_Surface* gameover;
extern SDL_Surface* youlose;

// Loads path and returns its display-format copy with alpha, or null.
SDL_Surface* read_image(const char* path);
// Releases every loaded image and loads all the slots again.
void load_graphics();
// Draws the whole image at where.x, where.y; on failure reloads all images
// and draws the fresh copy of the same slot once more.
void safe_blit(SDL_Surface* image, SDL_Surface* screen, SDL_Rect where);
// The scrolling background; with full, the play screen's panels and icons.
void draw_bg(bool full, SDL_Surface* screen, Option* option);
void draw_title(SDL_Surface* screen);
// "You lose" below 15000 ms played, "game over" from there on.
void draw_gameover(SDL_Surface* screen, unsigned int played);
// "Time up".
void draw_gameover(SDL_Surface* screen);

#endif
