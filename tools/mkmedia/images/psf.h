// Linux console fonts (PSF1 and PSF2, plain or gzip-compressed) with their
// Unicode tables.
#ifndef KLOB_MKIMAGES_PSF_H
#define KLOB_MKIMAGES_PSF_H

#include <map>
#include <string>
#include <vector>

#include "art.h"

class ConsoleFont {
public:
    int width = 0, height = 0;

    bool Load(const std::string& path);
    // Glyph index for a code point, -1 when the font has none.
    int Glyph(unsigned codepoint) const;
    bool Bit(int glyph, int x, int y) const;
    // Coverage mask of one code point's glyph (all clear when missing).
    Mask GlyphMask(unsigned codepoint) const;

private:
    int count = 0;
    int bytesPerRow = 0;
    int bytesPerGlyph = 0;
    std::vector<unsigned char> bitmaps;
    std::map<unsigned, int> unicode;
};

#endif
