/*
 * Draws strings glyph by glyph from a sprite sheet, either as plain text or as a boxed menu with a
 * cursor. A menu keeps its labels in one newline-joined string and their states in a parallel
 * array, so line n of the text belongs to states[n - 1] and choices count from 1. Each change to
 * the labels goes through CalcArea, whose measurements Draw uses to size the box. Both classes own
 * their heap copies of the text.
 */
#include "text/text.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/sheet.h"

static const char TEXT_PNG[] = "media/text.png";
static const char TEXTBOX_PNG[] = "media/textbox.png";

enum {
    BOX_TILE = 16,
    CURSOR_Y = 48,
    CURSOR_W = 16,
    CURSOR_H = 8
};

// The sheet has 32 glyphs per row: 'A' is 65, so it sits in row 1, column 1. Codes below 32 share
// the tiles of 32 to 63, and codes from 128 up share those of 96 to 127. band_y picks the set of
// rows; Menu passes a choice's state for it, so state values are pixel offsets into the sheet.
SDL_Rect glyph_rect(unsigned char v, int band_y)
{
    int row = v < 64 ? 0 : v < 96 ? 1 : 2;
    SDL_Rect r;
    r.x = (Sint16)(GLYPH_W * (v & 31));
    r.y = (Sint16)(band_y + GLYPH_H * row);
    r.w = GLYPH_W;
    r.h = GLYPH_H;
    return r;
}

// Null in gives null out, as does a failed malloc; the drawing code takes null as no text. The
// caller frees the copy.
static char* copy_string(char const* s)
{
    if (!s)
        return nullptr;
    size_t n = strlen(s) + 1;
    char* c = (char*)malloc(n);
    if (c)
        memcpy(c, s, n);
    return c;
}

// ---------------------------------------------------------------- Text

Text::Text() : x(0), y(0), text(nullptr), font(nullptr)
{
    dest = SDL_Rect{0, 0, GLYPH_W, GLYPH_H};
    LoadGraphics();
}

Text::~Text()
{
    free(text);
    free_sheet(&font);
}

void Text::Init(int px, int py, char const* str)
{
    x = px;
    y = py;
    SetText(str);
}

// The held string is released before the copy is made, so str must be a different one.
void Text::SetText(char const* str)
{
    free(text);
    text = copy_string(str);
}

void Text::LoadGraphics()
{
    unreadable = !load_sheet(TEXT_PNG, &font);
}

void Text::Draw(SDL_Surface* screen)
{
    if (!text)
        return;
    int penx = x, peny = y;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        // A newline draws nothing: the pen returns to the left edge, one glyph height lower.
        if (*p == '\n') {
            penx = x;
            peny += GLYPH_H;
            continue;
        }
        SDL_Rect src = glyph_rect(*p, 0);
        dest.x = (Sint16)penx;
        dest.y = (Sint16)peny;
        watched_blit(this, font, unreadable, &src, screen, dest);
        penx += GLYPH_W;
    }
}

// ---------------------------------------------------------------- Menu

void* (*menu_alloc)(size_t bytes) = malloc;

static void report_alloc_failure(size_t bytes)
{
    printf("couldn't allocate %d!\n", (int)bytes);
}

Menu::Menu()
    : text(nullptr), states(nullptr), x(0), y(0), columns(0), breaks(0),
      choices(0), choice(0), active(false), font(nullptr), box(nullptr)
{
    text = copy_string("");
    dest = SDL_Rect{0, 0, BOX_TILE, BOX_TILE};
    LoadGraphics();
}

Menu::~Menu()
{
    free(text);
    free(states);
    free_sheet(&font);
    free_sheet(&box);
}

// Makes both new blocks before touching the old ones, so a failed allocation leaves the menu as it
// was. The blocks are later passed to free, so menu_alloc must return memory that free accepts. A
// label must hold no newline, or lines and states would no longer match.
void Menu::AddChoice(char const* label, int state)
{
    if (!label)
        label = "";
    size_t oldLen = choices > 0 && text ? strlen(text) : 0;
    size_t labelLen = strlen(label);
    // Room for the joining newline and the terminator: "New" plus "Quit" needs 3 + 1 + 4 + 1 = 9
    // bytes.
    size_t textBytes = choices > 0 ? oldLen + 1 + labelLen + 1 : labelLen + 1;
    size_t stateBytes = sizeof(int) * (size_t)(choices + 1);

    char* t = (char*)menu_alloc(textBytes);
    int* s = t ? (int*)menu_alloc(stateBytes) : nullptr;
    if (!t || !s) {
        report_alloc_failure(t ? stateBytes : textBytes);
        free(t);
        return;
    }

    if (choices > 0)
        memcpy(s, states, sizeof(int) * (size_t)choices);
    s[choices] = state;
    free(states);
    states = s;

    if (choices > 0) {
        memcpy(t, text, oldLen);
        t[oldLen] = '\n';
        memcpy(t + oldLen + 1, label, labelLen + 1);
    } else {
        memcpy(t, label, labelLen + 1);
        // The first choice replaces the empty starting text and puts the cursor on itself.
        choice = 1;
    }
    free(text);
    text = t;
    choices++;

    CalcArea();
}

// Replaces line n, counted from 1, and leaves its state alone. On a bad n or a failed allocation
// the text stays unchanged and the result is false.
bool Menu::ModChoice(char const* label, unsigned int n)
{
    if (n == 0 || n > (unsigned int)choices)
        return false;
    if (!label)
        label = "";
    size_t labelLen = strlen(label);

    // Line n runs from just after the (n - 1)th newline to the nth one.
    const char* old = text ? text : "";
    const char* start = old;
    for (unsigned int line = 1; line < n; line++) {
        start = strchr(start, '\n');
        if (!start)
            return false;
        start++;
    }
    const char* end = strchr(start, '\n');
    if (!end)
        end = start + strlen(start);

    size_t head = (size_t)(start - old);
    size_t tail = strlen(end);
    size_t bytes = head + labelLen + tail + 1;
    char* t = (char*)menu_alloc(bytes);
    if (!t) {
        report_alloc_failure(bytes);
        return false;
    }
    memcpy(t, old, head);
    memcpy(t + head, label, labelLen);
    memcpy(t + head + labelLen, end, tail + 1);
    free(text);
    text = t;
    if (choices == 1)
        choice = 1;
    CalcArea();
    return true;
}

bool Menu::SetState(int n, int state)
{
    if (n < 1 || n > choices)
        return false;
    // At most one choice stays marked: marking one first turns an earlier mark back to normal.
    if (state == MENU_MARKED)
        for (int i = 0; i < choices; i++)
            if (states[i] == MENU_MARKED)
                states[i] = MENU_NORMAL;
    states[n - 1] = state;
    return true;
}

int Menu::GetState(int n)
{
    // Numbers out of range read as disabled, so the cursor search passes over them.
    if (n < 1 || n > choices)
        return MENU_DISABLED;
    return states[n - 1];
}

// Direction 1 goes up and 2 goes down, skipping disabled choices and wrapping at the ends. With
// choices 1 and 4 of four disabled, going up from 2 reaches 3. The present choice is looked at
// last, so if it is the only one enabled the cursor stays and the result is false.
bool Menu::MoveCursor(int direction)
{
    int p = choice;
    int found = -1;
    if (direction == 1) {
        for (int i = p - 1; i >= 1 && found < 0; i--)
            if (GetState(i) != MENU_DISABLED)
                found = i;
        for (int i = choices; i >= p && found < 0; i--)
            if (GetState(i) != MENU_DISABLED)
                found = i;
    } else if (direction == 2) {
        for (int i = p + 1; i <= choices && found < 0; i++)
            if (GetState(i) != MENU_DISABLED)
                found = i;
        for (int i = 1; i <= p && found < 0; i++)
            if (GetState(i) != MENU_DISABLED)
                found = i;
    }
    if (found < 0)
        return false;
    choice = found;
    return choice != p;
}

int Menu::GetChoice()
{
    return choice;
}

void Menu::SetChoice(int n)
{
    choice = n;
}

int Menu::NumChoices()
{
    return choices;
}

void Menu::SetPos(int px, int py)
{
    x = px;
    y = py;
}

void Menu::SetActive(bool on)
{
    active = on;
}

bool Menu::IsActive()
{
    return active;
}

// Works out how many middle tiles the box needs. A longest line of 9 characters gives columns = 4,
// which Draw frames with 6 tiles, 96 pixels; three lines give breaks = 2 and 4 tiles down.
void Menu::CalcArea()
{
    breaks = 0;
    columns = 0;
    if (!text)
        return;
    int len = 0;
    for (const char* p = text;; p++) {
        // The terminator also ends a line, so the last one is measured before the loop stops.
        if (*p == '\n' || *p == '\0') {
            if (len >= 1 && (len - 1) / 2 > columns)
                columns = (len - 1) / 2;
            len = 0;
            if (*p == '\0')
                break;
            breaks++;
        } else {
            len++;
        }
    }
}

void Menu::LoadGraphics()
{
    fontUnreadable = !load_sheet(TEXT_PNG, &font);
    boxUnreadable = !load_sheet(TEXTBOX_PNG, &box);
}

// The sheet is passed by address: a reload replaces it before the retry.
void Menu::Blit(SDL_Surface** sheet, SDL_Rect* tile, SDL_Surface* screen)
{
    // The address also tells which of the two load flags belongs to the sheet.
    watched_blit(this, *sheet, sheet == &font ? fontUnreadable : boxUnreadable, tile, screen, dest);
}

void Menu::Draw(SDL_Surface* screen)
{
    SDL_Rect tile;

    // With no text, the whole 48 by 48 frame is drawn in one piece as an empty box.
    if (!text || text[0] == '\0') {
        tile = SDL_Rect{0, 0, 3 * BOX_TILE, 3 * BOX_TILE};
        dest.x = (Sint16)(x - 8);
        dest.y = (Sint16)(y - 8);
        Blit(&box, &tile, screen);
        return;
    }

    for (int i = 0; i <= columns + 1; i++) {
        for (int j = 0; j <= breaks + 1; j++) {
            // The outer tiles come from the edges of the 3 by 3 frame and the middle one repeats,
            // so the box can grow to any size.
            int sx = i == 0 ? 0 : i == columns + 1 ? 2 * BOX_TILE : BOX_TILE;
            int sy = j == 0 ? 0 : j == breaks + 1 ? 2 * BOX_TILE : BOX_TILE;
            tile = SDL_Rect{(Sint16)sx, (Sint16)sy, BOX_TILE, BOX_TILE};
            dest.x = (Sint16)(x - 8 + BOX_TILE * i);
            dest.y = (Sint16)(y - 8 + BOX_TILE * j);
            Blit(&box, &tile, screen);
        }
    }

    // An inactive menu shows all its lines in the disabled look, whatever their states.
    int band = active && choices > 0 ? states[0] : MENU_DISABLED;
    int penx = x, peny = y, line = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        if (*p == '\n') {
            penx = x;
            peny += GLYPH_H;
            line++;
            if (line < choices)
                band = active ? states[line] : MENU_DISABLED;
            continue;
        }
        tile = glyph_rect(*p, band);
        dest.x = (Sint16)penx;
        dest.y = (Sint16)peny;
        Blit(&font, &tile, screen);
        penx += GLYPH_W;
    }

    if (active) {
        tile = SDL_Rect{0, CURSOR_Y, CURSOR_W, CURSOR_H};
        dest.x = (Sint16)(x - 16);
        // choice counts from 1, so the first line puts the cursor at y + GLYPH_H - 10.
        dest.y = (Sint16)(y + GLYPH_H * choice - 10);
        Blit(&box, &tile, screen);
    }
}
