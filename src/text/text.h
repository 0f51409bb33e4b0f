// Bitmap-font labels and boxed menus.
#ifndef KLOB_TEXT_H
#define KLOB_TEXT_H

#include <SDL.h>

#include <stddef.h>

// Font sheet: 8x16 glyphs, 32 per row, three rows per colour band.
enum {
    GLYPH_W = 8,
    GLYPH_H = 16,
    FONT_BAND_H = 48
};

// Choice states: the y of the choice's colour band in the font sheet.
enum {
    MENU_NORMAL = 0,
    MENU_MARKED = 96,     // at most one per menu through SetState
    MENU_DISABLED = 192   // the cursor skips it
};

// Source rectangle of the glyph of byte v in the colour band at band_y.
SDL_Rect glyph_rect(unsigned char v, int band_y);

// A string drawn at a fixed position; newlines start a new line under x.
class Text {
public:
    int x;
    int y;
    char* text;          // own copy, or null
    SDL_Rect dest;
    SDL_Surface* font;

    Text();
    ~Text();

    void Init(int px, int py, char const* str);
    void SetText(char const* str);
    void LoadGraphics();
    void Draw(SDL_Surface* screen);

private:
    bool unreadable = false;   // the last load found no font file
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
};

// Where Menu gets the memory for its text and states; tests replace it to
// make an allocation fail.
extern void* (*menu_alloc)(size_t bytes);

// A framed vertical list of one-line choices with a cursor. Choices are
// numbered from 1.
class Menu {
public:
    char* text;          // the choices, joined by newlines
    int* states;         // one per choice
    int x;
    int y;
    int columns;         // the box is columns + 2 tiles wide
    int breaks;          // newlines in text; the box is breaks + 2 tiles high
    int choices;
    int choice;          // the cursor, 0 while there are no choices
    bool active;
    SDL_Rect dest;
    SDL_Surface* font;
    SDL_Surface* box;

    Menu();
    ~Menu();

    void AddChoice(char const* label, int state);
    bool ModChoice(char const* label, unsigned int n);
    bool SetState(int n, int state);
    int GetState(int n);
    bool MoveCursor(int direction);
    int GetChoice();
    void SetChoice(int n);
    int NumChoices();
    void SetPos(int px, int py);
    void SetActive(bool on);
    bool IsActive();
    void CalcArea();
    void LoadGraphics();
    void Draw(SDL_Surface* screen);

private:
    bool fontUnreadable = false;   // the last load found no such file
    bool boxUnreadable = false;
    void Blit(SDL_Surface** sheet, SDL_Rect* tile, SDL_Surface* screen);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
};

#endif
