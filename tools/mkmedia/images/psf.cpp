/*
 * Turns a console font file into packed glyph bitmaps and a map from code points to glyph indices,
 * then answers pixel queries from them. Load picks the format by its magic bytes, sets the sizes
 * the other methods rely on, copies the bitmaps and reads the Unicode table behind them. It
 * changes members before its last checks, so use the font only after it has returned true.
 * GlyphMask finds the glyph through Glyph and copies it pixel by pixel through Bit.
 */
#include "psf.h"

#include <zlib.h>

#include <cstdint>

static uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// gzread reads compressed and plain files alike.
static bool read_file(const std::string& path, std::vector<unsigned char>& out)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    // gzread gives 0 at the end of the data and a negative value on an error, so a file that
    // breaks off with an error is refused.
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

// One UTF-8 sequence; returns the bytes used, 0 on a malformed one.
static int utf8_decode(const unsigned char* p, size_t left, unsigned& cp)
{
    if (left == 0)
        return 0;
    unsigned c = p[0];
    // The lead byte's high bits give the length; a stray continuation byte gives 0. For C3 A9, n
    // is 2, cp starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || size_t(n) > left)
        return 0;
    cp = n == 1 ? c : n == 2 ? c & 31 : n == 3 ? c & 15 : c & 7;
    for (int i = 1; i < n; i++) {
        if ((p[i] >> 6) != 2)
            return 0;
        cp = cp << 6 | (p[i] & 63);
    }
    return n;
}

bool ConsoleFont::Load(const std::string& path)
{
    std::vector<unsigned char> d;
    if (!read_file(path, d))
        return false;
    unicode.clear();
    size_t table = 0;
    bool utf8 = false, hasTable = false;
    size_t headerSize;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        int mode = d[2];
        count = (mode & 1) ? 512 : 256;
        width = 8;
        height = d[3];
        bytesPerRow = 1;
        bytesPerGlyph = height;
        headerSize = 4;
        hasTable = (mode & 6) != 0;
    } else if (d.size() >= 32 && le32(&d[0]) == 0x864ab572u) {
        headerSize = le32(&d[8]);
        hasTable = (le32(&d[12]) & 1) != 0;
        count = int(le32(&d[16]));
        bytesPerGlyph = int(le32(&d[20]));
        height = int(le32(&d[24]));
        width = int(le32(&d[28]));
        bytesPerRow = (width + 7) / 8;
        utf8 = true;
        // Bit steps through a glyph by bytesPerRow, so a smaller slot would make it read into the
        // next glyph.
        if (bytesPerGlyph < bytesPerRow * height)
            return false;
    } else {
        return false;
    }
    size_t glyphBytes = size_t(count) * bytesPerGlyph;
    if (headerSize + glyphBytes > d.size() || width <= 0 || height <= 0)
        return false;
    bitmaps.assign(d.begin() + long(headerSize), d.begin() + long(headerSize + glyphBytes));
    table = headerSize + glyphBytes;

    // Without a table the glyph index serves as the code point, for the first 256 glyphs only.
    if (!hasTable) {
        for (int i = 0; i < count && i < 256; i++)
            unicode[unsigned(i)] = i;
        return true;
    }
    // Each glyph's entry lists code points, then sequences after a start
    // marker, up to the terminator; sequences are skipped.
    int glyph = 0;
    bool inSequence = false;
    size_t i = table;
    while (glyph < count && i < d.size()) {
        if (utf8) {
            // 0xFF and 0xFE never occur in UTF-8, so they can be tested before decoding.
            if (d[i] == 0xFF) {
                glyph++;
                inSequence = false;
                i++;
            } else if (d[i] == 0xFE) {
                inSequence = true;
                i++;
            } else {
                unsigned cp = 0;
                int n = utf8_decode(&d[i], d.size() - i, cp);
                if (n == 0)
                    return false;
                // emplace keeps the first glyph when a code point is listed twice.
                if (!inSequence)
                    unicode.emplace(cp, glyph);
                i += size_t(n);
            }
        } else {
            if (i + 1 >= d.size())
                break;
            unsigned u = d[i] | unsigned(d[i + 1]) << 8;
            i += 2;
            if (u == 0xFFFF) {
                glyph++;
                inSequence = false;
            } else if (u == 0xFFFE) {
                inSequence = true;
            } else if (!inSequence) {
                unicode.emplace(u, glyph);
            }
        }
    }
    return true;
}

int ConsoleFont::Glyph(unsigned codepoint) const
{
    auto it = unicode.find(codepoint);
    return it == unicode.end() ? -1 : it->second;
}

bool ConsoleFont::Bit(int glyph, int x, int y) const
{
    if (glyph < 0 || glyph >= count || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // The leftmost pixel is the highest bit. With two bytes per row, x = 9, y = 3 reads byte 3 * 2
    // + 1 = 7 of the glyph, bit 6.
    unsigned char b = bitmaps[size_t(glyph) * bytesPerGlyph + size_t(y) * bytesPerRow + x / 8];
    return (b >> (7 - x % 8)) & 1;
}

// The mask has the full cell size even for a missing glyph, so such a character leaves a blank
// cell in a banner.
Mask ConsoleFont::GlyphMask(unsigned codepoint) const
{
    Mask m(width, height);
    int g = Glyph(codepoint);
    if (g < 0)
        return m;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (Bit(g, x, y))
                m.Set(x, y, 1);
    return m;
}
